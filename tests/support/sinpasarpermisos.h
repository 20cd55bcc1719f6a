// SPDX-License-Identifier: LicenseRef-Orvelina
// While it lives, the calling thread obeys the files' permissions even when
// the tests run as root: the rights to override them leave the thread's
// effective capabilities (they stay permitted, and come back at the end). A
// test of a file the workstation may only read needs it; run by any other
// user it changes nothing.
#pragma once

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

class SinPasarPermisos {
public:
    SinPasarPermisos()
    {
        if (syscall(SYS_capget, &cabecera_, antes_) != 0)
            return;
        __user_cap_data_struct sin[2] = {antes_[0], antes_[1]};
        sin[0].effective &= ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        cambiado_ = syscall(SYS_capset, &cabecera_, sin) == 0;
    }
    ~SinPasarPermisos()
    {
        if (cambiado_)
            syscall(SYS_capset, &cabecera_, antes_);
    }
    SinPasarPermisos(const SinPasarPermisos &) = delete;
    SinPasarPermisos &operator=(const SinPasarPermisos &) = delete;

private:
    __user_cap_header_struct cabecera_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct antes_[2]{};
    bool cambiado_ = false;
};
