// Test support: an offscreen OpenGL context (EGL pbuffer on Mesa's surfaceless platform, default
// compatibility profile so fixed-function calls draw) and pixel read-back.
#pragma once

#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GL/gl.h>

#include <array>
#include <vector>

class COffscreenGL {
public:
    // Each setup step that fails returns early and leaves m_bReady false, so callers must check
    // IsReady before drawing or reading pixels.
    COffscreenGL(int width, int height) : m_nWidth(width), m_nHeight(height) {
        auto getDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        if (!getDisplay)
            return;
        // The surfaceless platform needs no window system, so the context can run headless.
        m_Display = getDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, nullptr, nullptr))
            return;
        const EGLint configAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                           EGL_BLUE_SIZE, 8, EGL_DEPTH_SIZE, 24, EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        // A count below 1 means no config matched, and config would be left unset.
        if (!eglChooseConfig(m_Display, configAttributes, &config, 1, &count) || count < 1)
            return;
        const EGLint surfaceAttributes[] = {EGL_WIDTH, width, EGL_HEIGHT, height, EGL_NONE};
        m_Surface = eglCreatePbufferSurface(m_Display, config, surfaceAttributes);
        // The API is bound before the context is made, so it is a desktop OpenGL context rather
        // than OpenGL ES.
        eglBindAPI(EGL_OPENGL_API);
        m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, nullptr);
        // Ready only when the surface and context both exist and are current; Pixel and Picture
        // read from whatever context is current.
        m_bReady = m_Surface != EGL_NO_SURFACE && m_Context != EGL_NO_CONTEXT &&
                   eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context);
    }
    ~COffscreenGL() {
        // If no display was obtained, there is nothing to release.
        if (m_Display == EGL_NO_DISPLAY)
            return;
        // The context is released from the thread before it and its surface are destroyed.
        eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
        if (m_Context != EGL_NO_CONTEXT)
            eglDestroyContext(m_Display, m_Context);
        if (m_Surface != EGL_NO_SURFACE)
            eglDestroySurface(m_Display, m_Surface);
        eglTerminate(m_Display);
    }
    COffscreenGL(const COffscreenGL&) = delete;
    COffscreenGL& operator=(const COffscreenGL&) = delete;

    bool IsReady() const { return m_bReady; }
    int Width() const { return m_nWidth; }
    int Height() const { return m_nHeight; }

    // RGB of the pixel at column x, row y counted from the top of the picture.
    std::array<int, 3> Pixel(int x, int y) const {
        unsigned char p[4] = {0, 0, 0, 0};
        // OpenGL counts rows from the bottom, so the row is flipped: with height 100, y = 0 reads
        // GL row 99.
        glReadPixels(x, m_nHeight - 1 - y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, p);
        return {p[0], p[1], p[2]};
    }
    // The whole picture, top row first, RGB.
    std::vector<unsigned char> Picture() const {
        std::vector<unsigned char> rows(static_cast<size_t>(m_nWidth) * m_nHeight * 3);
        // Packs rows tightly: width 5 gives 15-byte rows, not 16. This pack setting stays on the
        // context after the call.
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        std::vector<unsigned char> flipped(rows.size());
        glReadPixels(0, 0, m_nWidth, m_nHeight, GL_RGB, GL_UNSIGNED_BYTE, flipped.data());
        size_t stride = static_cast<size_t>(m_nWidth) * 3;
        // Output row y takes GL row height - 1 - y, so the top row comes first.
        for (int y = 0; y < m_nHeight; ++y)
            std::copy(flipped.begin() + (m_nHeight - 1 - y) * stride, flipped.begin() + (m_nHeight - y) * stride,
                      rows.begin() + y * stride);
        return rows;
    }

private:
    int m_nWidth, m_nHeight;
    bool m_bReady = false;
    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
};
