# Run order of the tests. Without timings of an earlier run (a fresh build
# tree, as in CI) ctest starts the tests in the order they were added, so the
# long ones, added last, would leave the other cores idle at the end; it
# starts those of higher COST first (timings of earlier runs in the same build
# tree, Testing/Temporary/CTestCostData.txt, take precedence). Costs go by
# name, so that a test added later gets the cost of its kind: the first
# pattern that matches wins; a test no pattern matches keeps cost 0.
set(TVN_TEST_COSTS
  # The bot matches' save checks play a whole bot match six or seven times
  # (at the quarters, the plain run alone first): the longest tests of all;
  # started late, on two cores they alone ran on for ten minutes at the end.
  "^matchsim\\.TheFourASideBotMatchGoesOnAfterASave=200"
  "^matchsim\\.TheBotMatchPlaysTheSameTwiceAndAfterASave=190"
  # The longest of the scenarios saved and loaded at every step, by their
  # measured share: on two cores the last of them to start ends the run.
  "^matchsim\\.TwoPlayersPlaysTheSameAfterASaveAndLoadAtAnyStep$=125"
  "^matchsim\\.BridgePlaysTheSameAfterASaveAndLoadAtAnyStep$=110"
  "^matchsim\\.(RolesChat|TugOfWar)PlaysTheSameAfterASaveAndLoadAtAnyStep$=105"
  # The analysis tool's check computes several maps' analyses: since the
  # loads reuse the match's navigation mesh it takes longer than most of the
  # scenarios saved and loaded at every step.
  "^aitool\\.=101"
  # A scenario played again after a save and load at every step.
  "^matchsim\\..*PlaysTheSameAfterASaveAndLoadAtAnyStep$=100"
  "^matchsim\\..*AfterASaveAndLoadAtEveryStep$=100"
  # Saves at a few points, or the same match twice in two processes.
  "^matchsim\\..*PlaysTheSame=40"
  "^matchsim\\..*AfterALoad=40"
  # One scenario played once.
  "^matchsim\\.=10"
  # The program's checks as processes that take a lock (a window on Xvfb,
  # the game's port): one of them runs at a time, so they start early and
  # their chain runs beside the other tests instead of after them on one core.
  "^tvn_window_=150"
  "^tvn_(join|voice|admin)_=150"
  "^tvn_benchmark_replay=150"
  # The program's other checks as processes: a match or a start each.
  "^tvn_=30"
  # The ready copy of the demo data: most of the libraries' tests wait for
  # it, so it starts first.
  "^demodata\\.=1000"
  # The tools' checks: a tool run over every fixture of its kind.
  "^[a-z]+\\.=5"
  CACHE INTERNAL "")

# Sets the costs of the tests added so far in the current directory: called at
# its end (cmake_language(DEFER CALL tvn_test_costs)).
function(tvn_test_costs)
  get_property(_tests DIRECTORY PROPERTY TESTS)
  foreach(_test ${_tests})
    foreach(_rule ${TVN_TEST_COSTS})
      string(REGEX MATCH "^(.*)=([0-9.]+)$" _ignored "${_rule}")
      set(_pattern "${CMAKE_MATCH_1}")
      set(_cost ${CMAKE_MATCH_2})
      if(_test MATCHES "${_pattern}")
        set_tests_properties(${_test} PROPERTIES COST ${_cost})
        break()
      endif()
    endforeach()
  endforeach()
endfunction()
