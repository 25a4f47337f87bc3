# Torvane: top-level entry points.
#   make deps   install the Debian packages the build and tests need (only what is missing)
#   make test   build everything and run every test; also compiles every fuzz target with
#               clang in $(FUZZ_CHECK_BUILD_DIR), unoptimized, and links it against the
#               libraries of $(BUILD_DIR), without running them
#   make run    build, start the program headless on the demo content, have it host a harbor
#               match of computer players recording its replay and replay that in the
#               benchmark mode at a fixed step (frames as PNG, results printed), then play the demo match
#               of computer players with matchsim (BOTS=4: four bots a side instead of two;
#               HOST=2: also a hosted harbor match that two tvn processes join, each
#               keeping its replay, whose size is printed); fails when the steps' logs hold
#               an error line (tools/check_run_logs.py); then a person's session in a
#               window (tools/session/play_session.py), the producer's session over
#               the hosted match's replay (tools/session/producer_session.py), two
#               players of the loopback online service, a server found and joined
#               from the online screens in a window, and the online session of two
#               players in windows who create their accounts, log in, befriend, chat,
#               write, make a clan, host and join online and play the match to its
#               winner (tools/session/online_session.py; their pictures named in the
#               output, the service's journal kept)
#   make play   build and start the program in a window on the user's display, as a
#               person starts the game: the front end's main menu, the user's own
#               options (resolution, keys) and documents folder
#   make bench  build and run the benchmarks
#   make fuzz   build the libFuzzer targets with clang in $(FUZZ_BUILD_DIR) and run
#               each (or those of FUZZ_TARGETS) for FUZZ_SECONDS, FUZZ_JOBS of them at once, seeded from
#               $(FUZZ_BUILD_DIR)/fuzz-seeds/<target>; inputs that fail land in
#               $(FUZZ_BUILD_DIR)/crashes (not part of CI)
#   make fuzz-replay build the fuzz targets that play a whole match and check, on
#               FUZZ_REPLAY_SEEDS of each one's seeds, that an input ends in the same
#               state after other inputs in one process as alone (not part of CI)
#   make sanitize build the suite with the address and undefined-behaviour checks
#               in $(SANITIZE_BUILD_DIR) and run it (not part of CI)
#   make asan-session build the program with the address and undefined-behaviour checks in
#               $(SANITIZE_BUILD_DIR) and play the person's session's short form with it
#               (tools/session/play_session.py --short): every screen it opens and closes, and
#               the leak check at the program's exit fails the run (not part of CI)
#   make tsan   build the network framework's, the voice chat's, the renderer's and the application thread's tests under ThreadSanitizer in
#               $(TSAN_BUILD_DIR), and the allocator's and the locks' tests on the allocator's own pages in
#               $(TSAN_PAGES_BUILD_DIR), and run them (not part of CI)
#   make coverage build matchsim with GCC's coverage instrumentation in
#               $(COVERAGE_BUILD_DIR), play every matchsim scenario of make test and
#               make run's bot matches (2 and 4 bots a side, the computer players' cache
#               in the build as make run keeps it), no unit test, and report
#               which functions and lines of the simulation, the computer players, the
#               scripting and matchsim the matches reach (not part of CI): the table
#               and the goal line in $(COVERAGE_BUILD_DIR)/coverage/summary.txt, the
#               functions no match reached in $(COVERAGE_BUILD_DIR)/coverage/unreached.txt,
#               every file line by line in $(COVERAGE_BUILD_DIR)/coverage/index.html;
#               then, from zero, the program's reach over $(COVERAGE_PROGRAM_FOLDERS)
#               from make run's runs of tvn and the demo scene and a person's session
#               in a window (tools/session/play_session.py) and the developer's
#               runs with the switches "dev", "dx9" and "3d_nodevice", the
#               console's commands typed (tools/coverage/developer_runs.py), the
#               producer's session (tools/session/producer_session.py) and the online
#               runs against the loopback service (Pelrane/tests/check_online_session.py,
#               check_window_online_*.py), with a goal line per
#               folder (reached or accounted) and, for $(COVERAGE_REACH_FOLDERS),
#               a second one (reached alone), in $(COVERAGE_BUILD_DIR)/coverage/program/

BUILD_DIR ?= build
BUILD_TYPE ?= RelWithDebInfo
# The debug information of $(BUILD_DIR) when make configures it: full, or
# lines (line tables and function names only, for a build nobody debugs, as
# CI's: .ci/run).
DEBUG_INFO ?= full
JOBS ?= $(shell nproc)

# Debian packages: build tools, test and benchmark libraries, and the libraries
# the engine calls. Scripts that tests run use Debian's python3 and python3-* only.
# locales: the formatting tests compile a German locale with localedef.
# python3-pil: the image fixtures are written and decoded with Pillow.
# python3-scipy: the AI analysis check compares terrain ids with scipy's labelling.
# assimp-utils: the LightWave object fixtures are checked with assimp.
# glslang-tools: generated HLSL is checked by glslang's HLSL front end (glslangValidator).
# libpython3-dev: the embedded script interpreter (CPython 3).
# libsecret-1-dev: the remembered online password lives in the desktop's secret store.
# libcurl4-openssl-dev: the network framework's HTTP requester.
# libgcrypt20: the online test service (tools/onlinesvc) hashes with libgcrypt's Tiger.
# gnome-keyring, dbus: the secret store's tests run it against a real service on a private session bus.
# xvfb: the window layer's test opens an SDL2 window on a virtual X server.
# libxtst6: the window tests press keys and click through the X server's XTest extension.
# libopenal-dev, libsndfile1-dev, libspeexdsp-dev: the sound engine's mixer, decoders and resampler;
#   libspeex-dev: the voice codec.
# libbullet-dev: the physics world.
# libegl-dev, libgl-dev, glslang-dev, libspirv-cross-c-shared-dev, spirv-tools: the OpenGL back end
#   (a context without a display on Mesa, HLSL to SPIR-V to GLSL, module checks).
# lld: the linker (half the processor time of the default one).
# ffmpeg: ffprobe, with which the tests probe the producer's recordings.
# imagemagick: DDS texture fixtures; lame: the MP3 sound fixture; fonts-dejavu-core: the fallback font face; libfreetype-dev: fonts.
DEB_PACKAGES := cmake ninja-build g++ lld make ccache pkg-config \
	googletest libgtest-dev libgmock-dev libbenchmark-dev \
	zlib1g-dev liblzma-dev libsquish-dev \
	libsdl2-dev xvfb libxtst6 \
	libsecret-1-dev gnome-keyring dbus \
	libcurl4-openssl-dev libgcrypt20 \
	libdw-dev \
	libpython3-dev \
	locales \
	python3 python3-pil python3-shapely python3-numpy python3-scipy assimp-utils \
	glslang-tools \
	libopenal-dev libsndfile1-dev libspeexdsp-dev libspeex-dev \
	libbullet-dev \
	libegl-dev libgl-dev glslang-dev libspirv-cross-c-shared-dev spirv-tools \
	imagemagick lame fonts-dejavu-core libfreetype-dev python3-freetype \
	libmeshoptimizer-dev libavformat-dev libavcodec-dev libswscale-dev libswresample-dev \
	ffmpeg

SUDO := $(shell [ "$$(id -u)" = 0 ] || echo sudo)

# The fuzz targets need clang and its libFuzzer runtime (clang 16: older
# ones refuse the constrained members of the engine strings), and llvm 16 for
# its llvm-symbolizer, so that the checks' stacks name files and lines. make
# test compiles them too, so make deps installs these with the rest.
FUZZ_PACKAGES := clang-16 libclang-rt-16-dev llvm-16
FUZZ_SYMBOLIZER := /usr/lib/llvm-16/bin/llvm-symbolizer
FUZZ_BUILD_DIR ?= build-fuzz
FUZZ_SECONDS ?= 180
# Fuzz targets run at once (each on one core), and the seconds one input may
# take before it counts as a hang.
FUZZ_JOBS ?= 1
FUZZ_TIMEOUT ?= 25
# The targets that play a whole match, and how many of each one's seeds
# (by name) make fuzz-replay runs alone and together.
FUZZ_MATCH_TARGETS := fuzz_match_save fuzz_bot_match_save fuzz_game_commands
FUZZ_REPLAY_SEEDS ?= 4
# The targets to run (names under $(FUZZ_BUILD_DIR)/fuzz; all by default).
# Named targets (no wildcard) are the only ones built.
FUZZ_TARGETS ?= fuzz_*
FUZZ_BUILD_TARGETS = $(if $(findstring *,$(FUZZ_TARGETS)),fuzzers,$(FUZZ_TARGETS))
# Where libFuzzer writes an input that crashed, hung or leaked, as
# <target>-crash-<hash> and the like. Absolute: some targets change the
# working folder while an input runs.
FUZZ_CRASH_DIR := $(abspath $(FUZZ_BUILD_DIR))/crashes
# make test compiles every fuzz target's own source (the "fuzzers" target)
# with the flags of make fuzz but at -O0 and without debug information or
# seeds, which is the cheapest to compile, and links each with libFuzzer
# against the libraries of $(BUILD_DIR) (GCC's, built first; none is compiled
# again), so that a fuzz target that clang or the checks refuse, or that
# names a symbol no library has, fails there and not first in make fuzz.
# The libraries themselves are compiled with clang and the checks only by
# make fuzz. Nothing of that build runs: each target is linked, then left as
# an empty file (the linked targets take gigabytes).
FUZZ_CHECK_BUILD_DIR ?= build-fuzz-check
FUZZ_CONFIGURE = cmake -S . -B $(1) -G Ninja -DCMAKE_C_COMPILER=clang-16 -DCMAKE_CXX_COMPILER=clang++-16 -DTVN_FUZZ=ON

# Installs those of the Debian packages $(1) that are not installed yet.
define install_missing
@missing=""; for p in $(1); do \
	  dpkg-query -W -f='$${Status}' $$p 2>/dev/null | grep -q 'install ok installed' || missing="$$missing $$p"; \
	done; \
	if [ -n "$$missing" ]; then \
	  echo "Installing:$$missing"; \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get update -qq && \
	  $(SUDO) env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $$missing; \
	fi
endef

# The suite under the address and undefined-behaviour checks, every allocation
# on the C heap so that the checks see it; a finding fails its test. A refused
# allocation returns null there as it does without the checks (the allocator's
# callers turn it into a failure, which tests ask for with oversized requests).
SANITIZE_BUILD_DIR ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1:allocator_may_return_null=1 \
	UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	LSAN_OPTIONS=suppressions=$(abspath cmake/sanitize-leaks.supp):print_suppressions=0
# Tests that clash with the checks by design, skipped there (ctest -E):
SANITIZE_SKIP :=

# The threaded tests under ThreadSanitizer (qnetwork, Keelhost and the renderer core): their sockets,
# the teardown thread, the resolver threads, Keelhost's I/O workers, the renderer's device and
# resource locks, and the application thread's hand-over of the client physics step (the tests
# whose names start with TSAN_TESTS). Only their test binaries are built;
# every allocation on the C heap.
TSAN_BUILD_DIR ?= build-tsan
TSAN_TARGETS ?= qnetwork_tests qkeelhost_tests qrender_tests qvoip_tests pelrane_app_states_tests pl_player_tests
TSAN_TESTS ?= ^(QN|QKH|QR|QVoip|PL_AppThread2|PLP_PlayerThreads)_
# The allocator's and the locks' tests under ThreadSanitizer with the allocator's pages and the threads'
# own lists of free blocks (not the C heap, which would leave them out).
TSAN_PAGES_BUILD_DIR ?= build-tsan-pages
TSAN_PAGES_TESTS ?= ^(QC_Memory|QC_TempArena|QC_AllocatorLockRelease|QT_Mutex)[A-Za-z]*\.[A-Za-z]+$$
TSAN_ENV := TSAN_OPTIONS=halt_on_error=1:second_deadlock_stack=1:suppressions=$(abspath cmake/tsan-mesa.supp)
# The online client's threads: the hosting registration's ping answerer beside the main thread's
# updates, and the statistics tracking's answer reader and resolver callback.
TSAN_TARGETS += qvornhold_tests
TSAN_TESTS := $(TSAN_TESTS)|^(QVH_PingResponderTest|QVH_TrackableServerTest|QVH_StatsTrackingTest)\.
# The launcher's downloads: the host-name report comes from the resolver's thread.
TSAN_TARGETS += pelrane_launcher_tests
TSAN_TESTS := $(TSAN_TESTS)|^TVN_LauncherDownloadsTest\.
# The explosion debris: its thread, the worker jobs, the push hook and the physics read hold; the movie
# player's pages preloaded on the worker pool.
TSAN_TARGETS += pl_3d_tests
TSAN_TESTS := $(TSAN_TESTS)|^(DebrisThreadsTest|DebrisSceneTest|TV3D_RAdeziPreloadTest)\.
# The fog of war's worker beside the main thread's gathers, areas, map changes
# and the producer's synchronous steps.
TSAN_TESTS := $(TSAN_TESTS)|^TV3D_FogOfWarThreadsTest\.
# The wind field's updater, its calculation thread and the main thread's frames.
TSAN_TESTS := $(TSAN_TESTS)|^TV3D_WindThreadsTest\.
# The shadow volumes built in batches of eight on the worker pool while the
# main thread queues, culls and finishes the unfinished batch.
TSAN_TESTS := $(TSAN_TESTS)|^TV3D_ShadowVolumeTest\.
# The forest visibility walk as a job of the worker pool beside the main thread's frame. The
# 3D library's tests read the demo data, which the data tool readies for them.
TSAN_TARGETS += datatool
TSAN_TESTS := $(TSAN_TESTS)|^TV3D_SpeedTreeThreadsTest\.

# The coverage of the matches alone. gcovr writes the report; the table, the
# unreached list and the goal check come from its JSON through
# tools/coverage/coverage_report.py, which leaves out the functions that
# tools/coverage/accounted.txt names with a reason. Counts add up over runs:
# every run starts from zero.
COVERAGE_PACKAGES := gcovr
COVERAGE_BUILD_DIR ?= build-coverage
COVERAGE_OUT := $(COVERAGE_BUILD_DIR)/coverage
COVERAGE_FOLDERS := tvn/pl_game tvn/pl_ai tvn/scripting tools/matchsim
COVERAGE_DATA := $(abspath $(COVERAGE_BUILD_DIR))/testtmp/matchsim-data
# The program's reach: make run's runs of tvn (a custom single-player match,
# the hosted match and its replay in the benchmark mode) and the demo scene,
# from zero after the matches' report, over these folders (goal lines each).
# The producer's rooms of the view (the control room, the recorders) have a
# line of their own beside the view's, as the online client and its session
# have theirs.
COVERAGE_PROGRAM_FOLDERS := Pelrane tvn/pl_replication tvn/pl_3d tvn/pl_player framework/qrender framework/qgui \
	framework/qsound framework/qvoip framework/qphysics platform tvn/frontend framework/qvornhold tvn/pl_online \
	tvn/pl_player/producer tvn/pl_player/recording
# The folders a person plays through (the program, the view, the 3D world,
# the front end, the GUIs and the renderer, the online client and its
# screens, the producer's control room and recorders): a second goal line
# each, the share of their functions the runs reach themselves (accounted
# ones count as not reached).
COVERAGE_REACH_FOLDERS := Pelrane tvn/pl_player tvn/pl_3d tvn/frontend framework/qgui framework/qrender \
	framework/qvornhold tvn/pl_online tvn/pl_player/producer tvn/pl_player/recording
# The online runs of make coverage: the windowed checks against the loopback
# test service (Pelrane/tests/check_window_online_<name>.py), each with the
# instrumented tvn; the last five run two to four programs (a host and its
# joiners).
COVERAGE_ONLINE_WINDOW_CHECKS := login contacts chat join community servers host_join content group clanmatch natjoin ingame_messages
# The session's steps that make coverage plays (play_session.py's --only;
# empty: all of them, a step the program cannot do yet is said so and the
# session goes on). The game's LAN port is one per machine: the runs that
# host a match hold this lock while they play.
COVERAGE_SESSION_STEPS ?=
GAME_PORT_LOCK ?= flock /tmp/tvn_game_port.lock
COVERAGE_PROGRAM_OUT := $(abspath $(COVERAGE_OUT))/program
COVERAGE_TVN := $(abspath $(COVERAGE_BUILD_DIR))/Pelrane/tvn
COVERAGE_TVN_TMP := $(abspath $(COVERAGE_BUILD_DIR))/testtmp/tvn_coverage
# The instrumented runs' caches (the GL driver's shaders, the computer
# players' analysis) stay in the coverage build from run to run, as make
# run's stay in its build.
COVERAGE_TVN_CACHE := $(abspath $(COVERAGE_BUILD_DIR))/testtmp/tvn_cache
coverage_tvn_env = $(call tvn_user_env,$(1)) XDG_CACHE_HOME=$(COVERAGE_TVN_CACHE)
# The frames of the hosted match played on through its map cycle (a match
# of the harbor ends after some 7 frames at the runs' time scale: 600 frames
# play some 80 matches, each loading the next map).
COVERAGE_CYCLE_FRAMES ?= 600
# The hosted match that two instrumented tvn join: its time in real seconds
# (the instrumented build plays it several times slower than make run's).
COVERAGE_HOSTED_SECONDS ?= 2400
# The demo content the build writes into data/ (models, the landscape's
# files, pictures, sounds, movies, camera paths, the harbor's cover file and
# deployment zones, the armoured units' physics, the cursors, the front end's
# pictures, the tracks, grass, trees, shadows, water, sky and clouds), which
# the program's runs read as make run's do, with the content's sources
# compiled by the instrumented datatool as make run compiles them; the
# producer's button image (without it the control room has no button bar);
# the online screens' pictures (the service's logo, the contacts' icons, the
# decorations, the factions' flags), the account form's country list and
# the tutorial's mission (the online login's first question starts it).
COVERAGE_DATA_TARGETS := producer_buttons world_objects_fixtures landscape_fixtures unit_model_files road_files minimap_pictures \
	demo_presentation harbor_cinematics campath_fixtures debris_physics_fixtures effect_model_files object_model_files announcer_sounds \
	match_sound_fixtures ai_analysis_fixtures demo_movies demoscene_sounds cover_fixtures zone_fixtures unit_physics_fixtures \
	cursor_pictures frontend_pictures track_texture_fixtures grass_content_fixtures tree_model_files tree_texture_files \
	tree_shadow_texture_file harbor_shadow_files water_fixtures sky_content_files wind_clouds_files \
	online_pictures online_contacts_pictures online_decoration_pictures faction_flags online_account_data tutorial_mission
# The matches' headless frames are drawn small: every step of a match draws
# a frame, and drawing (llvmpipe) takes most of an instrumented match's time.
COVERAGE_MATCH_WIDTH := 320
COVERAGE_MATCH_HEIGHT := 240
comma := ,

.PHONY: deps configure build test fuzz-check run play bench fuzz fuzz-replay sanitize asan-session tsan coverage coverage-program-runs clean

deps:
	$(call install_missing,$(DEB_PACKAGES) $(FUZZ_PACKAGES))

configure: deps
	@[ -f $(BUILD_DIR)/build.ninja ] || cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=$(BUILD_TYPE) \
	  -DTVN_DEBUG_INFO=$(DEBUG_INFO)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

test: build fuzz-check
	cd $(BUILD_DIR) && ctest --output-on-failure -j $(JOBS)

# (A check tree configured before it linked $(BUILD_DIR)'s libraries is configured again.)
fuzz-check: build
	@[ -f $(FUZZ_CHECK_BUILD_DIR)/build.ninja ] && grep -qxF 'TVN_FUZZ_CHECK_LIBS:PATH=$(abspath $(BUILD_DIR))' \
	  $(FUZZ_CHECK_BUILD_DIR)/CMakeCache.txt || $(call FUZZ_CONFIGURE,$(FUZZ_CHECK_BUILD_DIR)) -DTVN_FUZZ_SEEDS=OFF \
	  -DTVN_FUZZ_CHECK_LIBS=$(abspath $(BUILD_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DCMAKE_C_FLAGS_RELWITHDEBINFO='-O0 -DNDEBUG' -DCMAKE_CXX_FLAGS_RELWITHDEBINFO='-O0 -DNDEBUG'
	cmake --build $(FUZZ_CHECK_BUILD_DIR) -j $(JOBS) --target fuzzers

# The demo match: computer players fill both teams on the harbor under
# domination with its server script and play from the first drop to a
# winner, on a fixed seed; a spectator in slot 0 writes every event the match
# sends it. BOTS bots a side (2; make run BOTS=4 plays the eight-bot match).
# The progress and the summary on the terminal; every event, and the
# engine's log, in files. The match keeps the computer players' cache in the
# build (as the scenarios do), so that it reads the harbor's analysis file as
# the build computed it.
BOTS ?= 2
BOT_MATCH_OPTIONS := --server-script --no-initial-delay --seed 1 --seconds 1800
MATCH_EVENTS := $(abspath $(BUILD_DIR))/harbor_match_events.txt
MATCH_LOG := $(abspath $(BUILD_DIR))/harbor_match_log.txt
DEMOSCENE_LOG := $(abspath $(BUILD_DIR))/demoscene_log.txt
TVN_MATCH_HOME := $(abspath $(BUILD_DIR))/testtmp/tvn_match_home
TVN_MATCH_EVENTS := $(abspath $(BUILD_DIR))/tvn_match_events.txt
# The hosted match's replay played back by the benchmark mode: a data folder of
# links to data/ whose benchmark folder holds the harbor's camera path and the
# replay as "benchmark/harbor.tvndemo"; its own user folder whose options ask
# for 640 x 480 (this machine's card, llvmpipe); the frames written as PNG
# (benchmark samples, from 1).
TVN_RUN_DATA := $(abspath $(BUILD_DIR))/testtmp/tvn_run_data
TVN_BENCH_HOME := $(abspath $(BUILD_DIR))/testtmp/tvn_bench_home
# The first start's own user folder (a first start: no options yet).
TVN_START_HOME := $(abspath $(BUILD_DIR))/testtmp/tvn_start_home
# The replay is played at a fixed step of TVN_BENCH_STEP_RATE frames a second
# of the match (the console file of its user folder sets it, as the hosted
# match's does), so that every run draws the same frames and their figures
# compare; sample n is drawn n / TVN_BENCH_STEP_RATE seconds after the
# path's warm-up second. The path flies 20 s, so at 4 a second its samples
# run from 1 to 76: the default shots are the first sample, the office
# and the fish market (6 s), the eastern road's gatehouses (11 s and 14 s),
# the fighting (17 s) and the view over both command points (19.75 s).
TVN_BENCH_STEP_RATE ?= 4
TVN_BENCH_SHOTS ?= 1,20,40,52,64,75
TVN_REPLAY := $(TVN_MATCH_HOME)/Documents/Torvane/Replay/demo01.tvndemo
# A user folder's environment for tvn: $(1) the home. The caches (the GL
# driver's compiled shaders, the computer players') stay in the build from run
# to run, so that a benchmark's first frames do not compile every shader.
tvn_user_env = HOME=$(1) XDG_DOCUMENTS_DIR=$(1)/Documents XDG_CONFIG_HOME=$(1)/config XDG_CACHE_HOME=$(abspath $(BUILD_DIR))/testtmp/tvn_cache

run: build
	@echo "== The demo content's sources compiled, as the content ships (tools/datatool)"
	@/usr/bin/python3 tools/fixtures/copy_data_sources.py --compile data $(abspath $(BUILD_DIR))/tools/datatool
	@echo "== The program, headless on the demo content (its output in $(BUILD_DIR)/tvn_start.txt)"
	@rm -rf $(TVN_START_HOME) && mkdir -p $(TVN_START_HOME)
	@cd data && $(call tvn_user_env,$(TVN_START_HOME)) $(abspath $(BUILD_DIR))/Pelrane/tvn -keepworkdir -debug -headless -frames 60 \
	  > $(abspath $(BUILD_DIR))/tvn_start.txt 2>&1
	@echo "== The program hosts a match of the harbor headless: $(BOTS) bots a side, the host watching and recording its replay, 4 steps a second at time scale 1000, to its winner (its events in $(TVN_MATCH_EVENTS))"
	@rm -rf $(TVN_MATCH_HOME) && mkdir -p $(TVN_MATCH_HOME)/Documents/Torvane \
	  && printf 'Time.FixedStep 4\nTime.Scale 1000\n' > $(TVN_MATCH_HOME)/Documents/Torvane/tvnautoexec.txt
	@cd data && $(call tvn_user_env,$(TVN_MATCH_HOME)) $(abspath $(BUILD_DIR))/Pelrane/tvn -keepworkdir -debug -headless -console \
	  -mmap harbor -bots $(BOTS) -noinitialdelay -events $(TVN_MATCH_EVENTS) -quickreplay -exitaftermatch \
	  > $(abspath $(BUILD_DIR))/tvn_match.txt 2>&1 \
	  || { echo "tvn failed (see $(abspath $(BUILD_DIR))/tvn_match.txt)"; exit 1; }
	@grep -h "TeamWins" $(TVN_MATCH_EVENTS) | sed -E 's/.*TeamWins\(([0-9]+).*/winner: team \1/' | grep . \
	  || { echo "the match found no winner"; exit 1; }
	@shots=$$(grep -c '\] Projectile[A-Za-z]*Create(' $(TVN_MATCH_EVENTS)); \
	  echo "the match's shots and explosions: $$shots projectiles, $$(grep -c '\] SpawnExplosion' $(TVN_MATCH_EVENTS)) explosions"; \
	  [ "$$shots" -gt 0 ] || { echo "the match fired no shot"; exit 1; }
	@[ -f $(TVN_REPLAY) ] || { echo "the host wrote no replay (see $(abspath $(BUILD_DIR))/tvn_match.txt)"; exit 1; }
	@echo "the replay: $(TVN_REPLAY) ($$(stat -c %s $(TVN_REPLAY)) bytes)"
	@echo "== The program replays it in the benchmark mode along the harbor's benchmark camera path at 640 x 480, $(TVN_BENCH_STEP_RATE) frames a second of the match (its output in $(BUILD_DIR)/tvn_benchmark.txt)"
	@rm -rf $(TVN_RUN_DATA) $(TVN_BENCH_HOME) && mkdir -p $(TVN_RUN_DATA)/benchmark $(TVN_BENCH_HOME)/Documents/Torvane \
	  && for f in $(abspath data)/*; do [ "$$(basename $$f)" = benchmark ] || ln -s $$f $(TVN_RUN_DATA)/; done \
	  && ln -s $(abspath data)/benchmark/harbor.campath $(TVN_RUN_DATA)/benchmark/harbor.campath \
	  && for f in $(abspath data)/benchmark/benchmarkfiles.*; do ln -s $$f $(TVN_RUN_DATA)/benchmark/; done \
	  && cp $(TVN_REPLAY) $(TVN_RUN_DATA)/benchmark/harbor.tvndemo \
	  && printf 'myGraphicsCardId 0:65541\r\nmyWidth 640\r\nmyHeight 480\r\nmyFullscreenFlag 0\r\n' \
	    > "$(TVN_BENCH_HOME)/Documents/Torvane/Game Options - Divizizar.txt" \
	  && printf 'Time.FixedStep $(TVN_BENCH_STEP_RATE)\nTime.Scale 1\n' > $(TVN_BENCH_HOME)/Documents/Torvane/tvnautoexec.txt
	@cd $(TVN_RUN_DATA) && $(call tvn_user_env,$(TVN_BENCH_HOME)) $(abspath $(BUILD_DIR))/Pelrane/tvn -keepworkdir -debug -headless \
	  -console -noshowfps -benchmark harbor -benchmarksaveandexit -benchmarkshots $(TVN_BENCH_SHOTS) > $(abspath $(BUILD_DIR))/tvn_benchmark.txt 2>&1 \
	  || { echo "the benchmark failed (see $(abspath $(BUILD_DIR))/tvn_benchmark.txt)"; exit 1; }
	@grep -h "^Benchmark" $(abspath $(BUILD_DIR))/tvn_benchmark.txt
	@echo "the results screen's fpsdata.txt:" && sed 's/\r$$//; s/^/  /' "$(TVN_BENCH_HOME)/Documents/Torvane/fpsdata.txt"
	@echo "== A match of computer players on the harbor: $(BOTS) bots a side buy, drop and fight over the command points"
	@cd data && XDG_CACHE_HOME=$(abspath $(BUILD_DIR))/testtmp/matchsim-cache $(abspath $(BUILD_DIR))/tools/matchsim --bots auto $(BOTS) $(BOT_MATCH_OPTIONS) --events $(MATCH_EVENTS) \
	  . maps/harbor/harbor.ice ../tools/matchsim/scripts/harbor_bot_match.txt 2> $(MATCH_LOG) \
	  || { echo "matchsim failed (see $(MATCH_LOG))"; exit 1; }
	@echo "the engine's log: $(MATCH_LOG)"
	@echo "== The demo scene (tools/demoscene): debris falling on the harbor, the demo screen and the sound set, 4 s at 60 steps a second on the GL back end (headless)"
	@files=$$($(abspath $(BUILD_DIR))/tools/demoscene/demoscene -width 640 -height 480 -steps 240 -frames 30,90,239 \
	  -data data -out $(abspath $(BUILD_DIR))/demoscene 2> $(DEMOSCENE_LOG)) \
	  || { echo "demoscene failed (see $(DEMOSCENE_LOG))"; exit 1; }; \
	  for f in $$files; do echo "wrote $$f"; done
	@echo "== In a window: tvn plays a harbor match in its window under Xvfb; through the X server (XTest) its camera is moved by the W key, by the screen's left edge and by a click on the minimap, with the program's frame and the screen before and after each"
	@/usr/bin/python3 Pelrane/tests/check_window_camera.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) \
	  $(abspath $(BUILD_DIR))/testtmp/tvn_window_run $(abspath $(BUILD_DIR))/window_camera \
	  || { echo "the camera did not move in the window (see above)"; exit 1; }
	@if [ -n "$(HOST)" ]; then \
	  echo "== A hosted harbor match (make run HOST=N): tvn hosts it headless with its bots, N tvn processes join it over loopback, on teams 1 and 2 in turn, drop a squad, give it a player's orders (chat, signals, fire behaviours, formations, tactical aid, a vote), move it and attack the enemies they see; each prints the winner it heard, leaves after the match and keeps its replay"; \
	  /usr/bin/python3 Pelrane/tests/check_join.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) $(abspath $(BUILD_DIR))/testtmp/tvn_hosted $(HOST) \
	    --teams 1,2 --move --play --replays all \
	    || { echo "the hosted match failed (see $(abspath $(BUILD_DIR))/testtmp/tvn_hosted)"; exit 1; }; fi
	@echo "== The steps' logs (and the debug logs tvn names in them) hold no error line (tools/check_run_logs.py)"
	@/usr/bin/python3 tools/check_run_logs.py $(addprefix $(abspath $(BUILD_DIR))/,tvn_start.txt tvn_match.txt tvn_benchmark.txt) \
	  $(MATCH_LOG) $(DEMOSCENE_LOG) || { echo "make run's logs hold error lines (above)"; exit 1; }
	@echo "== A person's session in a window (tools/session/play_session.py): tvn at 1280 x 720 under Xvfb, driven through the X server only, from the main menu through a LAN match against bots to its replay; its pictures in $(BUILD_DIR)/session"
	@/usr/bin/python3 tools/session/play_session.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) \
	  $(abspath $(BUILD_DIR))/testtmp/tvn_session $(abspath $(BUILD_DIR))/session \
	  || { echo "the session in the window failed (see above)"; exit 1; }
	@echo "== The producer's session (tools/session/producer_session.py): the hosted match's replay in the producer's control room, tvn at 1280 x 720 in a window under Xvfb with the broadcast on a second monitor, driven through the X server only: a command point's camera from the camera array, the mirror view by its button, a walking man clicked and the follow button (two captures with the camera going with him), the camera array again, the statistics, a stroke on the canvas, recorded with its sound by the record button and frame by frame by the frame recording; ffprobe prints the recordings; its pictures in $(BUILD_DIR)/producer_session"
	@/usr/bin/python3 tools/session/producer_session.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) $(TVN_REPLAY) \
	  $(abspath $(BUILD_DIR))/testtmp/tvn_producer_session $(abspath $(BUILD_DIR))/producer_session \
	  || { echo "the producer's session failed (see above)"; exit 1; }
	@echo "== Two players of the loopback online service (tools/onlinesvc), each a headless tvn process: their logins in the service's journal, a crash report from one and a weekly system report from the other, no password or token in their files"
	@/usr/bin/python3 Pelrane/tests/check_online_session.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) \
	  $(abspath $(BUILD_DIR))/testtmp/tvn_online_session \
	  || { echo "the online session failed (see above)"; exit 1; }
	@echo "== Online in a window: tvn logs in to the loopback service under Xvfb, finds a second tvn hosting the harbor in the server list, answers the missing map's question and joins it; its pictures in $(BUILD_DIR)/online_join"
	@/usr/bin/python3 Pelrane/tests/hold_game_port.py /usr/bin/python3 Pelrane/tests/check_window_online_join.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) \
	  $(abspath $(BUILD_DIR))/testtmp/tvn_online_join $(abspath $(BUILD_DIR))/online_join \
	  || { echo "the online join in the window failed (see above)"; exit 1; }
	@echo "== The online session (tools/session/online_session.py): the loopback service keeps its accounts; two tvn in windows under Xvfb create their accounts through the create-account screen (the terms and the privacy text accepted, a profile named), log in through the login screen, one adds the other as a friend in the contacts, both talk in a chat room and by instant message, one makes a clan and invites the other, who joins it, they look at the profile and ladder pages, one hosts the harbor from the online create page (registered with the service) and the other finds it in the server list and joins it, each takes a team and a role, and the match plays to its winner, when the host reports both players' statistics; no file they wrote holds a password, token or key; each capture named, the service's journal in $(BUILD_DIR)/online_session/journal.txt"
	@/usr/bin/python3 Pelrane/tests/hold_game_port.py /usr/bin/python3 tools/session/online_session.py $(abspath $(BUILD_DIR))/Pelrane/tvn $(abspath data) \
	  $(abspath $(BUILD_DIR))/testtmp/tvn_online_session_windows $(abspath $(BUILD_DIR))/online_session \
	  || { echo "the online session in two windows failed (see above)"; exit 1; }

# The program from the data folder, its working folder, as the launcher starts it.
play: build
	@[ -n "$$DISPLAY$$WAYLAND_DISPLAY" ] || { echo "make play needs a display (DISPLAY is not set)"; exit 1; }
	@cd data && $(abspath $(BUILD_DIR))/Pelrane/tvn -keepworkdir

bench: build
	@for b in $(BUILD_DIR)/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

fuzz: deps
	@[ -f $(FUZZ_BUILD_DIR)/build.ninja ] || $(call FUZZ_CONFIGURE,$(FUZZ_BUILD_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target $(FUZZ_BUILD_TARGETS)
	@mkdir -p $(FUZZ_CRASH_DIR)
	@ls $(addprefix $(FUZZ_BUILD_DIR)/fuzz/,$(FUZZ_TARGETS)) | xargs -P $(FUZZ_JOBS) -n 1 sh -c '\
	  name=$$(basename $$0); log=$(FUZZ_BUILD_DIR)/$$name.log; corpus=$(FUZZ_BUILD_DIR)/corpus/$$name; \
	  seeds=$(FUZZ_BUILD_DIR)/fuzz-seeds/$$name; mkdir -p $$corpus; [ -d $$seeds ] || seeds=; \
	  echo "== $$name for $(FUZZ_SECONDS) s (log: $$log)"; \
	  ASAN_SYMBOLIZER_PATH=$(FUZZ_SYMBOLIZER) UBSAN_SYMBOLIZER_PATH=$(FUZZ_SYMBOLIZER) \
	  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  $$0 -max_total_time=$(FUZZ_SECONDS) -timeout=$(FUZZ_TIMEOUT) -print_final_stats=1 -artifact_prefix=$(FUZZ_CRASH_DIR)/$$name- \
	    $$corpus $$seeds >$$log 2>&1; status=$$?; \
	  echo "== $$name: $$(grep -E "DONE|stat::(number_of_executed_units|average_exec_per_sec)" $$log | tr -s " \n" " ")"; \
	  [ $$status = 0 ] || { echo "== $$name FOUND A FAULT: see $$log and $(FUZZ_CRASH_DIR)"; exit 1; }'

# A finding must replay from its input alone, while the whole-match targets
# keep the map, the navigation mesh and the interpreter from input to input.
fuzz-replay: deps
	@[ -f $(FUZZ_BUILD_DIR)/build.ninja ] || $(call FUZZ_CONFIGURE,$(FUZZ_BUILD_DIR)) -DCMAKE_BUILD_TYPE=RelWithDebInfo
	cmake --build $(FUZZ_BUILD_DIR) -j $(JOBS) --target $(FUZZ_MATCH_TARGETS)
	@for name in $(FUZZ_MATCH_TARGETS); do \
	  ASAN_SYMBOLIZER_PATH=$(FUZZ_SYMBOLIZER) UBSAN_SYMBOLIZER_PATH=$(FUZZ_SYMBOLIZER) UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
	  /usr/bin/python3 tools/fuzz/check_fuzz_replay.py $(FUZZ_BUILD_DIR)/fuzz/$$name $(FUZZ_BUILD_DIR)/fuzz-seeds/$$name $(FUZZ_REPLAY_SEEDS) || exit 1; \
	done

sanitize: deps
	@[ -f $(SANITIZE_BUILD_DIR)/build.ninja ] || cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTVN_SANITIZE=address,undefined -DTVN_C_HEAP=ON
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS)
	cd $(SANITIZE_BUILD_DIR) && $(SANITIZE_ENV) ctest --output-on-failure -j $(JOBS) $(if $(SANITIZE_SKIP),-E '$(SANITIZE_SKIP)')

# The session's short form on the address-checked program (make sanitize's
# tree and checks): the leak check reports at the main menu's Exit (the
# session's last step), and a leak ends the program with LeakSanitizer's
# status, which fails that step. What the system's libraries keep until the
# process ends is left out by cmake/sanitize-leaks.supp, each with its reason.
asan-session: build
	@[ -f $(SANITIZE_BUILD_DIR)/build.ninja ] || cmake -S . -B $(SANITIZE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTVN_SANITIZE=address,undefined -DTVN_C_HEAP=ON
	cmake --build $(SANITIZE_BUILD_DIR) -j $(JOBS) --target tvn
	$(SANITIZE_ENV) /usr/bin/python3 tools/session/play_session.py $(abspath $(SANITIZE_BUILD_DIR))/Pelrane/tvn $(abspath data) \
	  $(abspath $(SANITIZE_BUILD_DIR))/testtmp/tvn_session_short $(abspath $(SANITIZE_BUILD_DIR))/session_short --short

tsan: deps
	@[ -f $(TSAN_BUILD_DIR)/build.ninja ] || cmake -S . -B $(TSAN_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTVN_SANITIZE=thread -DTVN_C_HEAP=ON
	cmake --build $(TSAN_BUILD_DIR) -j $(JOBS) --target $(TSAN_TARGETS)
	cd $(TSAN_BUILD_DIR) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '$(TSAN_TESTS)'
	@[ -f $(TSAN_PAGES_BUILD_DIR)/build.ninja ] || cmake -S . -B $(TSAN_PAGES_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTVN_SANITIZE=thread
	cmake --build $(TSAN_PAGES_BUILD_DIR) -j $(JOBS) --target qcommon2_tests
	cd $(TSAN_PAGES_BUILD_DIR) && $(TSAN_ENV) ctest --output-on-failure -j $(JOBS) -R '$(TSAN_PAGES_TESTS)'

# The program's worker threads run the same functions at once and their
# counters are not updated atomically (that plays the runs many times slower):
# a lost increment can leave a branch count that gcov prints as negative,
# which gcovr would stop at. It skips those lines; a function's count stays.
coverage: deps
	$(call install_missing,$(COVERAGE_PACKAGES))
	@[ -f $(COVERAGE_BUILD_DIR)/build.ninja ] || cmake -S . -B $(COVERAGE_BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
	  -DTVN_COVERAGE=ON
	cmake --build $(COVERAGE_BUILD_DIR) -j $(JOBS) --target matchsim datatool tvn demoscene $(COVERAGE_DATA_TARGETS)
	@/usr/bin/python3 tools/coverage/drop_stale_notes.py $(COVERAGE_BUILD_DIR) .
	@/usr/bin/python3 tools/fixtures/copy_data_sources.py --compile data $(abspath $(COVERAGE_BUILD_DIR))/tools/datatool
	@find $(COVERAGE_BUILD_DIR) -name '*.gcda' -delete
	@rm -rf $(COVERAGE_OUT) && mkdir -p $(COVERAGE_OUT)
	@start=$$(date +%s); failed=""; \
	echo "== The matchsim scenarios of make test (ctest -R '^matchsim\.')"; \
	( cd $(COVERAGE_BUILD_DIR) && ctest -R '^matchsim\.' -j $(JOBS) --output-on-failure ) > $(COVERAGE_OUT)/ctest.txt 2>&1 \
	  || failed="$$failed scenarios"; \
	tail -n 3 $(COVERAGE_OUT)/ctest.txt; \
	echo "== make run's bot matches, 2 and 4 bots a side"; \
	pids=""; for bots in 2 4; do \
	  ( cd $(COVERAGE_DATA) && XDG_CACHE_HOME=$(abspath $(COVERAGE_BUILD_DIR))/testtmp/matchsim-cache \
	    $(abspath $(COVERAGE_BUILD_DIR))/tools/matchsim --bots auto $$bots $(BOT_MATCH_OPTIONS) \
	    --events $(abspath $(COVERAGE_OUT))/bot_match_$${bots}_events.txt . maps/harbor/harbor.ice \
	    $(abspath tools/matchsim/scripts/harbor_bot_match.txt) > $(abspath $(COVERAGE_OUT))/bot_match_$$bots.txt 2>&1 \
	    || { echo "the match of $$bots bots a side failed (see $(COVERAGE_OUT)/bot_match_$$bots.txt)"; exit 1; } ) & \
	  pids="$$pids $$!"; \
	done; \
	for pid in $$pids; do wait $$pid || failed="$$failed bot-match"; done; \
	echo "== The matches took $$(( $$(date +%s) - start )) s"; \
	echo "== gcovr"; \
	gcovr -r . $(COVERAGE_BUILD_DIR) -j $(JOBS) --gcov-ignore-parse-errors $(foreach f,$(COVERAGE_FOLDERS),--filter '$(f)/') \
	  --exclude '.*/tests/' --exclude '.*/fuzz/' \
	  --json $(COVERAGE_OUT)/gcovr.json --txt $(COVERAGE_OUT)/gcovr.txt \
	  --html-details $(COVERAGE_OUT)/index.html --html-title 'Torvane: what the matches reach' || exit 1; \
	/usr/bin/python3 tools/coverage/coverage_report.py $(COVERAGE_OUT)/gcovr.json tools/coverage/accounted.txt \
	  $(COVERAGE_OUT); status=$$?; \
	echo "the report: $(COVERAGE_OUT)/index.html"; \
	echo "== The program's reach, from zero: make run's runs of tvn and the demo scene"; \
	find $(COVERAGE_BUILD_DIR) -name '*.gcda' -delete; \
	$(MAKE) --no-print-directory coverage-program-runs || failed="$$failed program"; \
	gcovr -r . $(COVERAGE_BUILD_DIR) -j $(JOBS) --gcov-ignore-parse-errors $(foreach f,$(COVERAGE_PROGRAM_FOLDERS),--filter '$(f)/') \
	  --exclude '.*/tests/' --exclude '.*/fuzz/' \
	  --json $(COVERAGE_PROGRAM_OUT)/gcovr.json --txt $(COVERAGE_PROGRAM_OUT)/gcovr.txt \
	  --html-details $(COVERAGE_PROGRAM_OUT)/index.html --html-title 'Torvane: what the program reaches' || exit 1; \
	/usr/bin/python3 tools/coverage/coverage_report.py $(COVERAGE_PROGRAM_OUT)/gcovr.json tools/coverage/accounted.txt \
	  $(COVERAGE_PROGRAM_OUT) --folders $(subst $(eval) ,$(comma),$(COVERAGE_PROGRAM_FOLDERS)) \
	  --goal $(subst $(eval) ,$(comma),$(COVERAGE_PROGRAM_FOLDERS)) \
	  --reach $(subst $(eval) ,$(comma),$(COVERAGE_REACH_FOLDERS)) --what "the program's runs"; \
	echo "the program's report: $(COVERAGE_PROGRAM_OUT)/index.html"; \
	[ -z "$$failed" ] || { echo "FAILED:$$failed (see $(COVERAGE_OUT)/ctest.txt, $(COVERAGE_OUT)/bot_match_*.txt, $(COVERAGE_PROGRAM_OUT)/*.txt)"; exit 1; }; \
	exit $$status

# The program's runs of make coverage with its instrumented tvn and demo
# scene, as make run makes them: the start (a first start: a user folder
# of its own, without options), a custom single-player match, the
# hosted match recording its replay and writing its events, the hosted
# match played on past its end through the host's map cycle, and the replay
# in the benchmark mode
# (the matches' player has turned the explosion debris on in the game
# options, as a user may: it is off in every graphics preset),
# the demo scene, the hosted match that two tvn processes join (make
# run HOST=2; every process leaves by itself, so that each writes its counts
# at its exit; the files the clients are given are named relative to the
# data folder of links), and make run's session in a window (its last
# program is ended by the driver: in a window the end request is the
# window's close, and the program writes its counts as it leaves), and the
# developer's runs in a window (tools/coverage/developer_runs.py: tvn as a
# developer starts it with "dev", "dx9" and "3d_nodevice", the console's
# commands and variables typed, the debug menu opened by its keys, a
# person's keys and clicks in the harbor's match beyond the session's
# ("player"), the producer's control room with "producer", its buttons
# clicked, the harbor hosted with its chat and team requests ("hosted"); the window minimised and restored in a match and at the menu,
# the launcher's window closed ("launcher"); each
# program left by the in-game menu or the window's close), make run's
# producer's session over the hosted match's replay
# (tools/session/producer_session.py) and the online runs: two headless
# players of the loopback online service (check_online_session.py) and the
# online screens in a window (the checks of COVERAGE_ONLINE_WINDOW_CHECKS,
# then the pages none of them opens, tools/coverage/online_runs.py, and
# make run's online session of two programs, tools/session/online_session.py;
# every one played even when one before it failed); their output in
# $(COVERAGE_PROGRAM_OUT).
coverage-program-runs:
	@rm -rf $(COVERAGE_TVN_TMP) && mkdir -p $(COVERAGE_PROGRAM_OUT) $(COVERAGE_TVN_TMP)/data/benchmark $(COVERAGE_TVN_CACHE) \
	  $(COVERAGE_TVN_TMP)/start/Documents/Torvane $(COVERAGE_TVN_TMP)/match/Documents/Torvane $(COVERAGE_TVN_TMP)/bench/Documents/Torvane \
	  && for f in $(abspath data)/*; do [ "$$(basename $$f)" = benchmark ] || ln -s $$f $(COVERAGE_TVN_TMP)/data/; done \
	  && ln -s $(abspath data)/benchmark/harbor.campath $(COVERAGE_TVN_TMP)/data/benchmark/harbor.campath \
	  && for f in $(abspath data)/benchmark/benchmarkfiles.*; do ln -s $$f $(COVERAGE_TVN_TMP)/data/benchmark/; done \
	  && printf 'Time.FixedStep 4\nTime.Scale 1000\n' > $(COVERAGE_TVN_TMP)/match/Documents/Torvane/tvnautoexec.txt \
	  && printf 'myGraphicsCardId 0:65541\r\nmyWidth 640\r\nmyHeight 480\r\nmyFullscreenFlag 0\r\n' \
	    > "$(COVERAGE_TVN_TMP)/bench/Documents/Torvane/Game Options - Divizizar.txt" \
	  && printf 'myGraphicsCardId 0:65541\r\nmyWidth $(COVERAGE_MATCH_WIDTH)\r\nmyHeight $(COVERAGE_MATCH_HEIGHT)\r\nmyFullscreenFlag 0\r\n' \
	    > "$(COVERAGE_TVN_TMP)/match/Documents/Torvane/Game Options - Divizizar.txt" \
	  && printf 'myExplosionDebris 1\r\n' >> "$(COVERAGE_TVN_TMP)/match/Documents/Torvane/Game Options - Divizizar.txt" \
	  && mkdir -p $(COVERAGE_TVN_TMP)/cycle/Documents/Torvane \
	  && cp $(COVERAGE_TVN_TMP)/match/Documents/Torvane/tvnautoexec.txt "$(COVERAGE_TVN_TMP)/match/Documents/Torvane/Game Options - Divizizar.txt" \
	    $(COVERAGE_TVN_TMP)/cycle/Documents/Torvane/
	@echo "== tvn: the start, a custom single-player match of the harbor (2 bots a side, 400 frames: the match under way)"
	@cd $(COVERAGE_TVN_TMP)/data && $(call coverage_tvn_env,$(COVERAGE_TVN_TMP)/start) $(COVERAGE_TVN) -keepworkdir -headless \
	  -frames 60 > $(COVERAGE_PROGRAM_OUT)/tvn_start.txt 2>&1
	@cd $(COVERAGE_TVN_TMP)/data && $(call coverage_tvn_env,$(COVERAGE_TVN_TMP)/match) $(COVERAGE_TVN) -keepworkdir -headless -console \
	  -map harbor -bots 2 -frames 400 > $(COVERAGE_PROGRAM_OUT)/tvn_single_player.txt 2>&1
	@echo "== tvn: the hosted harbor match (2 bots a side) recording its replay and writing its events"
	@cd $(COVERAGE_TVN_TMP)/data && $(call coverage_tvn_env,$(COVERAGE_TVN_TMP)/match) $(GAME_PORT_LOCK) $(COVERAGE_TVN) -keepworkdir -headless -console \
	  -mmap harbor -bots 2 -noinitialdelay -events $(COVERAGE_PROGRAM_OUT)/tvn_match_events.txt -quickreplay -exitaftermatch \
	  > $(COVERAGE_PROGRAM_OUT)/tvn_host.txt 2>&1
	@cp $(COVERAGE_TVN_TMP)/match/Documents/Torvane/Replay/demo01.tvndemo $(COVERAGE_TVN_TMP)/data/benchmark/harbor.tvndemo
	@echo "== tvn: the hosted harbor match (2 bots a side) played past its end: the host's map cycle loads its next map, match after match, for $(COVERAGE_CYCLE_FRAMES) frames"
	@cd $(COVERAGE_TVN_TMP)/data && $(call coverage_tvn_env,$(COVERAGE_TVN_TMP)/cycle) $(GAME_PORT_LOCK) $(COVERAGE_TVN) -keepworkdir -debug -headless -console \
	  -mmap harbor -bots 2 -noinitialdelay -frames $(COVERAGE_CYCLE_FRAMES) > $(COVERAGE_PROGRAM_OUT)/tvn_map_cycle.txt 2>&1
	@echo "the matches the map cycle ended: $$(grep -c 'the match ended after' $(COVERAGE_TVN_TMP)/cycle/Documents/Torvane/Debug/tvn_vm_debug.txt)"
	@echo "== tvn: the replay in the benchmark mode along the harbor's camera path"
	@cd $(COVERAGE_TVN_TMP)/data && $(call coverage_tvn_env,$(COVERAGE_TVN_TMP)/bench) $(COVERAGE_TVN) -keepworkdir -headless \
	  -benchmark harbor -benchmarkautoexit -benchmarkshots 1,60 > $(COVERAGE_PROGRAM_OUT)/tvn_benchmark.txt 2>&1
	@grep -h "^Benchmark" $(COVERAGE_PROGRAM_OUT)/tvn_benchmark.txt
	@echo "== the demo scene"
	@$(abspath $(COVERAGE_BUILD_DIR))/tools/demoscene/demoscene -width 640 -height 480 -steps 240 -frames 30,90,239 \
	  -data data -out $(COVERAGE_TVN_TMP)/demoscene > $(COVERAGE_PROGRAM_OUT)/demoscene.txt 2>&1
	@echo "== tvn: a hosted harbor match that two tvn processes join (teams 1 and 2), each dropping a squad, giving a player's orders, moving it and attacking; the clients and the host leave after the match"
	@$(GAME_PORT_LOCK) /usr/bin/python3 Pelrane/tests/check_join.py $(COVERAGE_TVN) $(COVERAGE_TVN_TMP)/data $(COVERAGE_TVN_TMP)/hosted 2 --teams 1,2 --move --play \
	  --replays all --host-leaves --seconds $(COVERAGE_HOSTED_SECONDS) --size $(COVERAGE_MATCH_WIDTH)x$(COVERAGE_MATCH_HEIGHT) \
	  > $(COVERAGE_PROGRAM_OUT)/tvn_hosted.txt 2>&1 \
	  || { echo "the hosted match failed (see $(COVERAGE_PROGRAM_OUT)/tvn_hosted.txt)"; exit 1; }
	@echo "== tvn: a person's session in a window (tools/session/play_session.py: 1280 x 720 under Xvfb, driven through the X server only; its pictures in $(COVERAGE_PROGRAM_OUT)/session)"
	@$(GAME_PORT_LOCK) /usr/bin/python3 tools/session/play_session.py $(COVERAGE_TVN) $(abspath data) $(COVERAGE_TVN_TMP)/session \
	  $(COVERAGE_PROGRAM_OUT)/session $(if $(COVERAGE_SESSION_STEPS),--only $(COVERAGE_SESSION_STEPS)) \
	  > $(COVERAGE_PROGRAM_OUT)/tvn_session.txt 2>&1 \
	  || { echo "the session failed (see $(COVERAGE_PROGRAM_OUT)/tvn_session.txt)"; exit 1; }
	@sed -n '/^== the session:/,$$p' $(COVERAGE_PROGRAM_OUT)/tvn_session.txt
	@echo "== tvn: the developer's runs (tools/coverage/developer_runs.py: \"-dev\" with the console's commands and variables typed and the debug menu's keys, \"-dx9\", \"-3d_nodevice\", a person's keys and clicks in the match (\"player\"), a special ability set off on the second team (\"abilities\"), \"-producer\" with the control room's buttons clicked, the harbor hosted with the chat and the team requests (\"hosted\"), the window minimised and restored and the launcher closed (\"launcher\"); under Xvfb, driven through the X server only; the lines typed: tools/coverage/developer_commands.txt; its pictures in $(COVERAGE_PROGRAM_OUT)/developer)"
	@$(GAME_PORT_LOCK) /usr/bin/python3 tools/coverage/developer_runs.py $(COVERAGE_TVN) $(abspath data) $(COVERAGE_TVN_TMP)/developer \
	  $(COVERAGE_PROGRAM_OUT)/developer > $(COVERAGE_PROGRAM_OUT)/tvn_developer.txt 2>&1 \
	  || { echo "the developer's runs failed (see $(COVERAGE_PROGRAM_OUT)/tvn_developer.txt)"; exit 1; }
	@sed -n "/^== the developer's runs:/,\$$p" $(COVERAGE_PROGRAM_OUT)/tvn_developer.txt
	@echo "== tvn: the producer's session (tools/session/producer_session.py): the hosted match's replay in the producer's control room in a window under Xvfb, driven through the X server only, the broadcast's cameras, a unit followed, the statistics, a stroke on the canvas, recorded with its sound and frame by frame; its pictures in $(COVERAGE_PROGRAM_OUT)/producer_session"
	@/usr/bin/python3 tools/session/producer_session.py $(COVERAGE_TVN) $(abspath data) $(COVERAGE_TVN_TMP)/match/Documents/Torvane/Replay/demo01.tvndemo \
	  $(COVERAGE_TVN_TMP)/producer_session $(COVERAGE_PROGRAM_OUT)/producer_session > $(COVERAGE_PROGRAM_OUT)/tvn_producer_session.txt 2>&1 \
	  || { echo "the producer's session failed (see $(COVERAGE_PROGRAM_OUT)/tvn_producer_session.txt)"; exit 1; }
	@echo "== tvn: two headless players of the loopback online service (tools/onlinesvc, Pelrane/tests/check_online_session.py), then the online screens in a window under Xvfb (Pelrane/tests/check_window_online_{$(subst $(eval) ,$(comma),$(COVERAGE_ONLINE_WINDOW_CHECKS))}.py: the login, the contacts, the chat, a server found and joined, the guestbook and the clan, the server list, and a host hosting online found and joined, its pictures and banner, a group following its leader, a clan match and joins by peer id) and the pages they do not open (tools/coverage/online_runs.py: the leaderboards, the options and the online options' pages, create game and favourites, the clan wars and a clan of it viewed, a clan of the clan ladder viewed (its statistics, matches, a match's details and guestbook), the profile, the players' and clans' search, the automatch, the login screen's banner (its page to a recorder in the browser's place), the tutorial started by the first login's question and played through its mission script's lesson to its end screens; the player's settings, clan wars and tournaments as the service keeps them), and make run's online session of two programs in windows (tools/session/online_session.py); their pictures in $(COVERAGE_PROGRAM_OUT)/online_<name>"
	@failed=""; \
	$(GAME_PORT_LOCK) /usr/bin/python3 Pelrane/tests/check_online_session.py $(COVERAGE_TVN) $(abspath data) $(COVERAGE_TVN_TMP)/online_session \
	  > $(COVERAGE_PROGRAM_OUT)/tvn_online_session.txt 2>&1 || failed="$$failed session"; \
	for check in $(COVERAGE_ONLINE_WINDOW_CHECKS); do \
	  $(GAME_PORT_LOCK) /usr/bin/python3 Pelrane/tests/check_window_online_$$check.py $(COVERAGE_TVN) $(abspath data) \
	    $(COVERAGE_TVN_TMP)/online_$$check $(COVERAGE_PROGRAM_OUT)/online_$$check > $(COVERAGE_PROGRAM_OUT)/tvn_online_$$check.txt 2>&1 \
	    || failed="$$failed $$check"; \
	done; \
	$(GAME_PORT_LOCK) /usr/bin/python3 tools/coverage/online_runs.py $(COVERAGE_TVN) $(abspath data) $(COVERAGE_TVN_TMP)/online_pages \
	  $(COVERAGE_PROGRAM_OUT)/online_pages > $(COVERAGE_PROGRAM_OUT)/tvn_online_pages.txt 2>&1 || failed="$$failed pages"; \
	$(GAME_PORT_LOCK) /usr/bin/python3 tools/session/online_session.py $(COVERAGE_TVN) $(abspath data) $(COVERAGE_TVN_TMP)/online_windows \
	  $(COVERAGE_PROGRAM_OUT)/online_windows > $(COVERAGE_PROGRAM_OUT)/tvn_online_windows.txt 2>&1 || failed="$$failed windows"; \
	[ -z "$$failed" ] || { echo "the online runs failed:$$failed (see $(COVERAGE_PROGRAM_OUT)/tvn_online_*.txt)"; exit 1; }

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_CHECK_BUILD_DIR)
