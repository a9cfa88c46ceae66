// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/graphics/formats/jpeg/jpeg_icc.h"

#include <algorithm>
#include <array>

namespace graphics::jpeg {

namespace {
// Every ICC chunk payload opens with these 12 bytes, its zero included; the sequence and count
// bytes follow at offsets 12 and 13.
constexpr std::array<std::uint8_t, 12> kIccMarkerName{'I', 'C', 'C', '_', 'P', 'R', 'O', 'F', 'I', 'L', 'E', 0};
constexpr std::size_t kMaxChunks = 255;  // the most a count byte can name
}  // namespace

void IccChunks::add_app2(std::span<const std::uint8_t> payload) {
    // Shorter payloads and other uses of APP2 are skipped.
    if (payload.size() < kIccMarkerName.size() + 2 ||
        !std::equal(kIccMarkerName.begin(), kIccMarkerName.end(), payload.begin())) {
        return;
    }
    if (chunks_.size() == kMaxChunks) {
        // A 256th chunk refuses the whole set, so joined() returns empty rather than a profile
        // missing a piece.
        too_many_ = true;
        return;
    }
    chunks_.push_back({payload[12], payload[13], payload.subspan(14)});
}

std::vector<std::uint8_t> IccChunks::joined() const {
    if (too_many_ || chunks_.empty()) return {};
    const int count = chunks_.front().count;
    if (count == 0 || static_cast<int>(chunks_.size()) != count) return {};
    // Slot i holds sequence i + 1: with count 3 and three chunks, sequences 1 to 3 each fill one
    // slot, and a repeat or one out of range refuses the profile.
    std::vector<const Chunk*> by_sequence(static_cast<std::size_t>(count), nullptr);
    for (const Chunk& chunk : chunks_) {
        if (chunk.count != count || chunk.sequence < 1 || chunk.sequence > count) return {};
        const Chunk*& slot = by_sequence[static_cast<std::size_t>(chunk.sequence - 1)];
        if (slot != nullptr) return {};
        slot = &chunk;
    }
    std::vector<std::uint8_t> profile;
    // Every slot is filled here, since count chunks took count distinct slots.
    for (const Chunk* chunk : by_sequence) profile.insert(profile.end(), chunk->bytes.begin(), chunk->bytes.end());
    return profile;
}

}  // namespace graphics::jpeg
