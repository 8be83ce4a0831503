// The settings record kept in config.dat: lights, background, detail, speeds, element and group
// colours, geometry sizes, the sequence viewer's colours, the server settings, the spin delay and
// the surface parameters, in the file's fixed little-endian byte layout.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class CSettings {
public:
    static constexpr int ELEMENT_COUNT = 104;
    static constexpr int GROUP_COUNT = 8;
    static constexpr int GEOMETRY_COUNT = 9;
    static constexpr int SEQUENCE_COLOR_COUNT = 7;
    static constexpr std::size_t MAX_STRING = 255;  // characters of each server string
    static constexpr int MIN_SPIN_DELAY = 1;        // ms
    static constexpr int MAX_SPIN_DELAY = 5000;
    static constexpr int MAX_DETAIL_LEVEL = 100;
    static constexpr float MAX_SPEED = 1000.0f;     // rotation and scaling speed
    static constexpr int MAX_VOXEL_COUNT = 256;     // the surface grid is voxel count cubed
    // Offset of the first string's length prefix in every file.
    static constexpr std::size_t STRINGS_OFFSET = 1479;

    CSettings();

    // The record as the file holds it.
    std::vector<std::uint8_t> Store() const;
    // Reads a file image. False for anything but one whole record of this class and schema: the
    // record is then left as it was. Values outside their ranges are brought back within them.
    bool Load(const std::vector<std::uint8_t>& bytes);

    // Why ReadFile failed. A file the system could not open or read (a failing disk, a network home,
    // no permission) says nothing of what it holds, unlike one that is not a record of this program.
    enum class EReadFailure {
        NONE,
        MISSING,      // no file of that name
        UNREADABLE,   // opening or reading it failed; the reason is the system's
        NOT_REGULAR,  // a FIFO, a device or a folder
        NOT_SETTINGS  // far too large, damaged or foreign
    };

    // File access on the path's bytes. WriteFile replaces the file atomically (ReplaceFileContents:
    // through a symbolic link, the old file kept whole on failure); both give a reason when they fail,
    // ReadFile also the kind of failure. A reason is bytes as the path is: a folder it names (where
    // WriteFile could keep no copy of the old contents) as the system names it, not always UTF-8.
    bool ReadFile(const std::string& path, std::string* error = nullptr, EReadFailure* failure = nullptr);
    bool WriteFile(const std::string& path, std::string* error = nullptr) const;

    // Light intensities in the file's order: light bits 4, 8, 16, 32, 1, 2.
    static constexpr int LIGHT_BITS[6] = {4, 8, 16, 32, 1, 2};
    float m_fLightIntensity[6];
    int m_nLightMask;
    float m_fBackground[4];  // red, green, blue, alpha, 0..1
    int m_nDetailLevel;
    float m_fRotationSpeed;
    float m_fScalingSpeed;
    float m_fElementColors[ELEMENT_COUNT][3];
    float m_fGroupColors[GROUP_COUNT][3];
    // Stick size, ball size, CPK scale, star size, ribbon width, strand width, helix radius,
    // trace radius, worm radius.
    float m_fGeometry[GEOMETRY_COUNT];
    float m_fSolventRadius;
    float m_fSmoothFactor;
    float m_fVoxelCount;  // a whole number kept as float
    // Background, unselected, applied, user selection, user selection of applied, symbol
    // foreground, selected header (0x00BBGGRR words).
    std::uint32_t m_nSequenceColors[SEQUENCE_COLOR_COUNT];
    std::string m_szCECGI;
    std::string m_szServer;
    std::string m_szMarlindCGI;
    std::string m_szGetDataCGI;
    int m_nPort;
    int m_nSpinDelay;  // ms

private:
    void Sanitize();
};

// Colour conversion of the settings: a float triple to a 0x00BBGGRR word (each component the low
// 8 bits of 255 x value truncated toward zero) and back (each byte / 255).
std::uint32_t ColorToRef(const float rgb[3]);
void RefToColor(std::uint32_t ref, float rgb[3]);
