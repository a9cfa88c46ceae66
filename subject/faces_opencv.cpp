// SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
// SPDX-License-Identifier: GPL-3.0-or-later
//
// The face detector, built as a module of its own that the program loads the first time it looks
// for a face (subject/face_finder.cpp): OpenCV's libraries then cost nothing at start-up. It
// offers one C function, so nothing of OpenCV crosses into the program.
#include <opencv2/core.hpp>
#include <opencv2/core/ocl.hpp>
#include <opencv2/objdetect.hpp>

#include <algorithm>
#include <cstdint>
#include <exception>
#include <mutex>
#include <string>
#include <vector>

#include "subject/faces_module.h"

namespace {

struct Detector {
    cv::CascadeClassifier frontal;
    bool loaded = false;
};

Detector& detector(const char* cascade_path) {
    static Detector instance;
    static std::once_flag once;
    std::call_once(once, [cascade_path] {
        // Our caller's thread does the work: no pool of OpenCV's own beside our workers. And no
        // OpenCL: a small grey copy gains nothing from a GPU, and probing the drivers can cost more
        // time and memory than the search.
        cv::setNumThreads(0);
        cv::ocl::setUseOpenCL(false);
        instance.loaded = instance.frontal.load(cascade_path);
    });
    return instance;
}

}  // namespace

extern "C" int zarvo_find_faces(const char* cascade_path, const std::uint8_t* grey, int width, int height, int* boxes,
                                int max_boxes) {
    try {
        Detector& found = detector(cascade_path);
        if (!found.loaded || width <= 0 || height <= 0) return -1;
        // The cascade object is not safe to share between threads: one search at a time.
        static std::mutex searching;
        const std::lock_guard lock(searching);
        const cv::Mat image(height, width, CV_8UC1, const_cast<std::uint8_t*>(grey));
        std::vector<cv::Rect> faces;
        // A face smaller than this hardly decides where a wallpaper's frame goes, and each
        // smaller scale searched costs more than all the larger ones together.
        const int smallest = std::max(20, std::min(width, height) / 12);
        found.frontal.detectMultiScale(image, faces, kZarvoFacesScaleFactor, kZarvoFacesMinNeighbours, 0,
                                       cv::Size(smallest, smallest));
        int count = 0;
        for (const cv::Rect& face : faces) {
            if (count == max_boxes) break;
            boxes[count * 4 + 0] = face.x;
            boxes[count * 4 + 1] = face.y;
            boxes[count * 4 + 2] = face.width;
            boxes[count * 4 + 3] = face.height;
            ++count;
        }
        return count;
    } catch (const std::exception&) {
        return -1;
    }
}
