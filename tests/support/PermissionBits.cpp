// Permission bits that bind the test's thread even when it runs as root.
#include "PermissionBits.h"

#include <sys/syscall.h>
#include <unistd.h>

#include <cstring>
#include <initializer_list>

PermissionBitsBind::PermissionBitsBind() {
    if (geteuid() != 0) {
        binding_ = true;
        return;
    }
    // On failure Binding() stays false, which tells the test that root still passes the bits by.
    if (syscall(SYS_capget, &header_, saved_) != 0) return;
    __user_cap_data_struct lowered[2];
    std::memcpy(lowered, saved_, sizeof lowered);
    for (const int capability : {CAP_DAC_OVERRIDE, CAP_DAC_READ_SEARCH, CAP_FOWNER}) {
        // Capabilities come in words of 32 bits. The permitted set stays as it was, which lets the
        // destructor raise them again.
        lowered[capability / 32].effective &= ~(1u << (capability % 32));
    }
    binding_ = syscall(SYS_capset, &header_, lowered) == 0;
    dropped_ = binding_;
}

PermissionBitsBind::~PermissionBitsBind() {
    if (dropped_) syscall(SYS_capset, &header_, saved_);
}
