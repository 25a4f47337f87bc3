// PL3D_HardwareTests_StandIn: the start-up hardware tests until the 3D
// world's hardware tests exist. It does what the start needs of them: it
// opens the error texts "errors.ice" (missing: code 1, as the real tests
// store it) and reports its eight tests as passed, with no error body.
//
// Threads: the main thread. The texts are owned until destruction.
#pragma once

#include "QC_Types.h"

class Ice;

class PL3D_HardwareTests_StandIn
{
public:
	enum : s32
	{
		TEST_COUNT = 8,
		STATE_PASSED = 1,
		STATE_WARNING = 2,
		STATE_ERROR = 3,
	};

	PL3D_HardwareTests_StandIn() = default;
	~PL3D_HardwareTests_StandIn();
	PL3D_HardwareTests_StandIn(const PL3D_HardwareTests_StandIn&) = delete;
	PL3D_HardwareTests_StandIn& operator=(const PL3D_HardwareTests_StandIn&) = delete;

	// The early tests record the desktop rectangle; there is nothing to
	// record without them (the window layer centres the window itself).
	static void DoEarlyTests() {}

	// False when "errors.ice" cannot be loaded (the code is then 1).
	[[nodiscard]] bool Run();
	s32 GetStoredCode() const { return myStoredCode; }
	s32 GetTestState(s32 /*aTest*/) const { return STATE_PASSED; }
	// The test's name in the error texts; the stand-in has none.
	const char* GetTestName(s32 /*aTest*/) const { return ""; }
	// The error texts' root; null before a successful Run.
	const Ice* GetErrorTexts() const { return myErrorTexts; }

	// The id of the graphics card in use (two numbers, as the options
	// store it). The stand-in identifies no card: 0:0.
	static void GetCardInUse(u32& aFirstOut, u32& aSecondOut)
	{
		aFirstOut = 0;
		aSecondOut = 0;
	}
	// Runs of the tests so far (Run).
	static inline u32 ourRunCount = 0;

private:
	Ice* myErrorTexts = nullptr;
	s32 myStoredCode = 0;
};
