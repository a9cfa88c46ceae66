// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Shared by the JPEG reader and writer: the libjpeg error manager and the message numbering.
// Include only from .cpp files: it pulls in the libjpeg headers.

#include <csetjmp>
#include <cstddef>
#include <cstdio>
#include <string>

#include <jpeglib.h>

namespace graphics::jpeg {

// Turns a fatal libjpeg error into a longjmp back to run_protected (never a C++ throw through C)
// and drops every warning and trace message on purpose: a damaged file decodes with filler.
struct ErrorManager : jpeg_error_mgr {
    ErrorManager();

    std::jmp_buf jump{};
    // Set instead of msg_code when the failure is ours rather than the library's.
    const char* own_message = nullptr;

    // Leaves the libjpeg call in progress with our own message.
    [[noreturn]] void fail(const char* message);
};

// Runs `step` (libjpeg calls only: nothing with a destructor may live in it, since a fatal error
// longjmps straight out) and reports whether it finished. On false the error manager holds why.
template <class Step>
[[nodiscard]] bool run_protected(ErrorManager& errors, Step&& step) {
    if (setjmp(errors.jump) != 0) return false;
    step();
    return true;
}

// The text shown for a failure that run_protected reported.
[[nodiscard]] std::string failure_message(const ErrorManager& errors);

// Users see libjpeg's message numbers as the IJG release 6a numbered them; libjpeg-turbo
// (API level 6b) numbers them differently from message 6 on. See the .cpp for the table.
[[nodiscard]] int classic_message_number(int turbo_code);

}  // namespace graphics::jpeg
