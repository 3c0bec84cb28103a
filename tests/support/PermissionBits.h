// Permission bits that bind the test's thread even when it runs as root.
#pragma once

#include <linux/capability.h>

// While alive, permission bits bind this thread even when it runs as root: the capabilities
// that let root pass them by are dropped from its effective set, and raised again afterwards.
// Capabilities belong to each thread, and the game saves on the thread that tests run on.
class PermissionBitsBind {
public:
    PermissionBitsBind();
    ~PermissionBitsBind();
    PermissionBitsBind(const PermissionBitsBind&) = delete;
    PermissionBitsBind& operator=(const PermissionBitsBind&) = delete;

    bool Binding() const { return binding_; }

private:
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool binding_ = false;
    bool dropped_ = false;
};
