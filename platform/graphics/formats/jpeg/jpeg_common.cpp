// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jpeg/jpeg_common.h"

#include <jerror.h>

namespace graphics::jpeg {

namespace {

[[noreturn]] void error_exit(j_common_ptr info) {
    auto* errors = static_cast<ErrorManager*>(info->err);
    std::longjmp(errors->jump, 1);
}

void emit_message(j_common_ptr, int) {}
void output_message(j_common_ptr) {}

// The numbering below assumes libjpeg-turbo's list at API level 6b; a different list must not
// compile silently into wrong numbers.
static_assert(JPEG_LIB_VERSION == 62);
static_assert(JERR_BAD_DCT_COEF == 6 && JERR_BAD_HUFF_TABLE == 8 && JERR_DAC_VALUE == 29);
static_assert(JERR_INPUT_EMPTY == 42 && JERR_NO_SOI == 53 && JERR_XMS_WRITE == 72);
static_assert(JTRC_JFIF_EXTENSION == 89 && JTRC_THUMB_JPEG == 108 && JTRC_THUMB_RGB == 110);
static_assert(JWRN_TOO_MUCH_DATA == 123);

// Release 6a's list ends with message 119; codes it never had are numbered on from there.
constexpr int kFirstNewNumber = 120;

}  // namespace

ErrorManager::ErrorManager() : jpeg_error_mgr() {
    jpeg_std_error(this);
    error_exit = jpeg::error_exit;
    emit_message = jpeg::emit_message;
    output_message = jpeg::output_message;
}

void ErrorManager::fail(const char* message) {
    own_message = message;
    std::longjmp(jump, 1);
}

std::string failure_message(const ErrorManager& errors) {
    if (errors.own_message != nullptr) return errors.own_message;
    return "JPEG error #" + std::to_string(classic_message_number(errors.msg_code));
}

// Release 6b (whose list libjpeg-turbo keeps) changed 6a's alphabetical list like this:
//   - added JERR_BAD_DCT_COEF (6) and JERR_BAD_HUFF_TABLE (8);
//   - dropped 6a's JERR_DHT_COUNTS (28): the same check now raises JERR_BAD_HUFF_TABLE;
//   - dropped 6a's JTRC_JFIF_MINOR (88) and added JTRC_JFIF_EXTENSION (89);
//   - added JTRC_THUMB_JPEG, JTRC_THUMB_PALETTE, JTRC_THUMB_RGB (108-110);
// and libjpeg-turbo appended its own codes after JWRN_TOO_MUCH_DATA (124 on).
// So most fatal errors come out one lower: JERR_NO_SOI 53 -> 52, JERR_INPUT_EMPTY 42 -> 41.
int classic_message_number(int code) {
    if (code < JERR_BAD_DCT_COEF) return code;
    if (code == JERR_BAD_DCT_COEF) return kFirstNewNumber;
    if (code == JERR_BAD_DCTSIZE) return code - 1;
    if (code == JERR_BAD_HUFF_TABLE) return 28;  // 6a's JERR_DHT_COUNTS
    if (code <= JERR_DAC_VALUE) return code - 2;
    if (code <= JTRC_JFIF_BADTHUMBNAILSIZE) return code - 1;
    if (code == JTRC_JFIF_EXTENSION) return kFirstNewNumber + 1;
    if (code <= JTRC_TFILE_OPEN) return code - 1;
    if (code <= JTRC_THUMB_RGB) return kFirstNewNumber + 2 + (code - JTRC_THUMB_JPEG);
    if (code <= JWRN_TOO_MUCH_DATA) return code - 4;
    return kFirstNewNumber + 5 + (code - (JWRN_TOO_MUCH_DATA + 1));
}

}  // namespace graphics::jpeg
