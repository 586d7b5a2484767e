# The two commands of the README, and the steps behind them.
BUILD ?= build
TOOLS_DIR := $(abspath $(BUILD)/tools)
WIN_DIR := $(abspath $(BUILD)/win)
JOBS ?= $(shell nproc)

.PHONY: all deps build test demo install-wine clean

all: build

deps:
	scripts/install-deps

build: deps
	cmake -S tools -B $(TOOLS_DIR) -DCMAKE_BUILD_TYPE=Release
	cmake --build $(TOOLS_DIR) -j $(JOBS)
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

clean:
	rm -rf $(BUILD)
