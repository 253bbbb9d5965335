# SPDX-FileCopyrightText: 2026 Quittora contributors
# SPDX-License-Identifier: GPL-3.0-or-later
#
#   make run      install what building and running need, build (Release) and start Quittora
#   make test     install what the tests need too, build with the tests and run them all
#   make package  build a Debian package (build/quittora_*.deb)

BUILD_DIR ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

CONFIGURE = cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=Release
# The program alone: no test or benchmark is configured, so none of their packages is needed.
CONFIGURE_RUN = $(CONFIGURE) -DBUILD_TESTING=OFF -DQUITTORA_BUILD_BENCHMARKS=OFF
CONFIGURE_TEST = $(CONFIGURE) -DBUILD_TESTING=ON -DQUITTORA_BUILD_BENCHMARKS=ON

.PHONY: run test build build-test deps deps-test configure configure-test package clean

deps:
	@scripts/install-deps

deps-test:
	@scripts/install-deps --test

# Configures again only when the build folder is new or set up the other way.
configure: deps
	@grep -qs '^BUILD_TESTING:BOOL=OFF$$' $(BUILD_DIR)/CMakeCache.txt || $(CONFIGURE_RUN)

configure-test: deps-test
	@grep -qs '^BUILD_TESTING:BOOL=ON$$' $(BUILD_DIR)/CMakeCache.txt || $(CONFIGURE_TEST)

build: configure
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

build-test: configure-test
	cmake --build $(BUILD_DIR) --parallel $(JOBS)

run: build
	$(BUILD_DIR)/run_app/quittora

test: build-test
	cd $(BUILD_DIR) && QT_QPA_PLATFORM=offscreen ctest --output-on-failure --parallel $(JOBS)

# A Debian package of the program: build/quittora_<version>_<arch>.deb
package: build
	cd $(BUILD_DIR) && cpack -G DEB

clean:
	rm -rf $(BUILD_DIR)
