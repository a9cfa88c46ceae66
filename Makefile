# SPDX-FileCopyrightText: 2026 Zarvo developers <developers@zarvo.org>
# SPDX-License-Identifier: GPL-3.0-or-later
# Two commands for a fresh Debian machine: `make run` and `make test`.
BUILD   ?= build
JOBS    ?= $(shell nproc)
CMAKE_FLAGS ?=

.PHONY: all deps build run test test-sanitize test-tsan fuzz bench art install package seeds lint clean

all: build

deps:
	@scripts/install-deps.sh

$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS)

# Zarvo finds its device pictures beside the build (build/share/zarvo), so it runs from here.
# Without a display it starts on a virtual one instead of failing with a toolkit error.
run: build
	@if [ -n "$$DISPLAY" ] || [ -n "$$WAYLAND_DISPLAY" ]; then \
		$(BUILD)/app/zarvo; \
	else \
		echo "No display found (DISPLAY is not set): starting Zarvo on a virtual display with xvfb-run."; \
		xvfb-run -a -s "-screen 0 1280x1024x24" $(BUILD)/app/zarvo; \
	fi

test: build
	cd $(BUILD) && ctest --output-on-failure -j $(JOBS)

# The program, its device pictures, the menu entry and icons under PREFIX (staged under DESTDIR
# when given), e.g. `sudo make install` or `make install PREFIX=$$HOME/.local`.
PREFIX ?= /usr/local
install: build
	DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --strip

# A Debian package of the same files under /usr, written into $(BUILD)/.
package: build
	cd $(BUILD) && cpack -G DEB

# Unit, widget and end-to-end tests under AddressSanitizer and UndefinedBehaviorSanitizer: the
# end-to-end tests drive the sanitized program itself, and fail on any report in its output.
test-sanitize: deps
	cmake -S . -B build-sanitize -DZARVO_SANITIZE=ON -DCMAKE_BUILD_TYPE=Debug
	cmake --build build-sanitize -j $(JOBS)
	cd build-sanitize && ctest --output-on-failure -L 'unit|widget|e2e'

# The tests of the set and of the worker thread that decodes photos, under ThreadSanitizer (Qt's
# own libraries are not instrumented: tests/tsan_suppressions.txt says what is left out and why).
TSAN_TESTS = picture_set_test photo_decoder_test set_test save_set_test subject_test
test-tsan: deps
	cmake -S . -B build-tsan -DZARVO_TSAN=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-tsan -j $(JOBS) --target $(TSAN_TESTS)
	cd build-tsan && TSAN_OPTIONS="halt_on_error=1 second_deadlock_stack=1 suppressions=$(CURDIR)/tests/tsan_suppressions.txt" \
		ctest --output-on-failure -L threads

# Each fuzz target for FUZZ_SECONDS (default 60) from the seed corpus.
FUZZ_SECONDS ?= 60
fuzz:
	@ZARVO_FUZZ=1 scripts/install-deps.sh
	CC=clang CXX=clang++ cmake -S . -B build-fuzz -DZARVO_FUZZ=ON -DZARVO_WITH_QT=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build build-fuzz -j $(JOBS)
	scripts/run-fuzzers.sh build-fuzz $(FUZZ_SECONDS)

bench: build
	@for b in $(BUILD)/bench/bench_*; do echo "== $$b"; $$b; done

# Writes the fuzz seed corpus anew: the JPEG and colour-profile seeds from the libraries'
# encoders, then the BMP seeds and the open-path seeds made of them (the results are committed).
seeds: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) --target make_jpeg_seeds make_colour_profile_seeds -j $(JOBS)
	$(BUILD)/make_jpeg_seeds fuzz/seeds/jpeg
	$(BUILD)/make_colour_profile_seeds fuzz/seeds/colour_profile
	python3 scripts/make-fuzz-seeds.py

# reuse lint (every file declares its licence), then clang-format and clang-tidy over our own
# sources (the checks named in .clang-tidy); clang-tidy reads the build's compile commands and
# generated headers, so the build comes first.
lint: build
	@ZARVO_LINT=1 scripts/install-deps.sh
	scripts/lint.sh $(BUILD)

# Redraws every picture in art/ (the results are committed; a build does not need this).
art: build
	$(BUILD)/tools/artgen/artgen art

clean:
	rm -rf $(BUILD) build-sanitize build-tsan build-fuzz
