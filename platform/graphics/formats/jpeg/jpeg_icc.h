// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace graphics::jpeg {

// Gathers the ICC profile a JPEG carries in its APP2 "ICC_PROFILE" markers, offered in file
// order, and joins the chunks by sequence number. Every number from 1 to the count must be
// there exactly once and every chunk must name the same count; otherwise (and past 255 chunks)
// the profile is refused. The chunks' bytes are not copied: they must outlive joined().
class IccChunks {
public:
    // Takes an APP2 marker's payload (after its length); one that is no ICC chunk is ignored.
    void add_app2(std::span<const std::uint8_t> payload);

    // The joined profile; empty when there is none or it is refused.
    [[nodiscard]] std::vector<std::uint8_t> joined() const;

private:
    struct Chunk {
        int sequence = 0;
        int count = 0;
        std::span<const std::uint8_t> bytes;
    };
    std::vector<Chunk> chunks_;
    bool too_many_ = false;
};

}  // namespace graphics::jpeg
