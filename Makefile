# The two commands of the README, and the steps behind them.
BUILD ?= build
TOOLS_DIR := $(abspath $(BUILD)/tools)
WIN_DIR := $(abspath $(BUILD)/win)
JOBS ?= $(shell nproc)
# The release package: its own tree (stripped programs), copied to DIST.
DIST_DIR := $(abspath $(BUILD)/dist)
DIST ?= dist

.PHONY: all deps tools build test demo install-wine dist dist-check clean

all: build

# What the Windows tree takes from Debian is fetched into it here, not when it
# is configured.
deps:
	scripts/install-deps --fetch $(WIN_DIR)/third_party

# The native asset generators, which both Windows trees run.
tools: deps
	cmake -S tools -B $(TOOLS_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(TOOLS_DIR) -j $(JOBS)

build: tools
	cmake -S . -B $(WIN_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DQM_TOOLS_DIR=$(TOOLS_DIR)
	cmake --build $(WIN_DIR) -j $(JOBS)

test: build
	scripts/run-tests $(WIN_DIR)

# Both programs into the build tree's Wine prefix, where the system keeps screensavers.
install-wine: build
	cmake --build $(WIN_DIR) --target install-wine

demo: build
	scripts/demo $(WIN_DIR)

# Installer, zip and checksums in dist/, the same bytes for the same commit:
# the zip's entries take their time from the last commit.
dist: export SOURCE_DATE_EPOCH := $(shell git log -1 --format=%ct)
dist: tools
	scripts/fetch-libxmp $(DIST_DIR)/third_party
	cmake -S . -B $(DIST_DIR) -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
	      -DCMAKE_BUILD_TYPE=Release -DQM_TOOLS_DIR=$(TOOLS_DIR) -DQM_STRIP=ON
	cmake --build $(DIST_DIR) -j $(JOBS) --target dist
	rm -rf $(DIST)
	cp -r $(DIST_DIR)/dist $(DIST)
	cat $(DIST)/SHA256SUMS

# A second release build from scratch in another tree must give the same bytes.
dist-check: dist
	rm -rf $(BUILD)/dist-again
	$(MAKE) dist DIST_DIR=$(abspath $(BUILD)/dist-again) DIST=$(BUILD)/dist-again/package
	for file in $$(ls $(DIST)); do cmp $(DIST)/$$file $(BUILD)/dist-again/package/$$file || exit 1; done
	@echo "dist-check: both builds gave the same bytes: $$(ls $(DIST) | tr '\n' ' ')"

clean:
	rm -rf $(BUILD)
