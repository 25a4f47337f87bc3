// TVNG_QPycAIControl: the `tvn.game` functions by which a mission steers its
// computer players (EnableAI, the commander's switches, hold orders,
// tactical-aid zones, a tactical aid dropped for the script, the match's
// script debug list). They reach the bot container, which lies above the
// script bindings, so they live in a library of their own over both and join
// the module through TVNG_PythonC::AddFunctionFamily: every start-up that
// starts `tvn.game` (the play modes, matchsim, the match fuzz targets, the
// tests that call them) calls Register first.
//
// Main thread only, before the interpreter starts (a later call takes effect
// at its next start).
#pragma once

class TVNG_QPycAIControl
{
public:
	// Adds the functions to `tvn.game`. Calling again changes nothing. False
	// when the module took no more families (logged).
	[[nodiscard]] static bool Register();
};
