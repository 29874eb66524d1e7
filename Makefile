# The two set-up commands are `make run` and `make test`; the other targets are their parts.
SHELL := /bin/bash
BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
JOBS ?= $(shell nproc)
CONFIGURE = cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) $(CMAKE_ARGS)
# What `make run` starts: the desktop app (with the client inside) and the service; no tests or benchmarks.
APP_TARGETS = parlune parlune-service

.PHONY: run test build client host bootstrap lint format bench fuzz install clean

run: bootstrap client
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS) --target $(APP_TARGETS)
	scripts/run-local

test: bootstrap
	scripts/test

build: bootstrap client host

bootstrap:
	scripts/bootstrap

client:
	cd client && npm run build

host: client
	$(CONFIGURE)
	cmake --build $(BUILD_DIR) -j $(JOBS)

lint: bootstrap
	scripts/lint

format:
	git ls-files '*.cpp' '*.h' | xargs clang-format -i
	cd client && npx prettier --write .

bench: build
	scripts/bench

fuzz: bootstrap
	scripts/fuzz

install: build
	scripts/install-desktop $(BUILD_DIR)

clean:
	rm -rf $(BUILD_DIR) build-* client/dist
