// Root passes every file permission through the capabilities that override them, so a test of a
// write the permissions refuse proves nothing as root (as the suite runs on CI). The test thread gives
// those capabilities up for a while instead: it then meets the permissions as their owner does, and
// the test checks the same as root and as any other user.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// For its lifetime the calling thread keeps to file permissions: CAP_DAC_OVERRIDE,
// CAP_DAC_READ_SEARCH and CAP_FOWNER leave its effective set (they stay permitted and come back at
// the end). Capabilities belong to a thread, so the rest of the process keeps them; for a user who
// has none this changes nothing.
class CFilePermissionsHold {
public:
    CFilePermissionsHold() {
        if (::syscall(SYS_capget, &m_header, m_saved) != 0)
            return;
        __user_cap_data_struct held[_LINUX_CAPABILITY_U32S_3];
        for (int i = 0; i < _LINUX_CAPABILITY_U32S_3; ++i)
            held[i] = m_saved[i];
        for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER})
            held[CAP_TO_INDEX(capability)].effective &= ~CAP_TO_MASK(capability);
        m_bHeld = ::syscall(SYS_capset, &m_header, held) == 0;
    }
    ~CFilePermissionsHold() {
        if (m_bHeld)
            ::syscall(SYS_capset, &m_header, m_saved);
    }
    CFilePermissionsHold(const CFilePermissionsHold&) = delete;
    CFilePermissionsHold& operator=(const CFilePermissionsHold&) = delete;

    // False when the thread's capabilities could not be read or set (the permissions then hold only
    // for a user other than root).
    bool IsHeld() const { return m_bHeld; }

private:
    __user_cap_header_struct m_header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct m_saved[_LINUX_CAPABILITY_U32S_3] = {};
    bool m_bHeld = false;
};
