/*
 * Fills the table of desktop restorers until it refuses, then runs it and reads the order from the
 * letters each step appends to ourSteps.
 */
#include "QC_CrashDesktop.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
	std::string ourSteps;
	template <char Step>
	void NoteStep()
	{
		ourSteps += Step;
	}
	// Nine steps, one more than fit: "i" is refused and must not appear in the result.
	const QC_DesktopRestorer ourStepsInOrder[] = {
		NoteStep<'a'>, NoteStep<'b'>, NoteStep<'c'>, NoteStep<'d'>, NoteStep<'e'>,
		NoteStep<'f'>, NoteStep<'g'>, NoteStep<'h'>, NoteStep<'i'>,
	};
	static_assert(sizeof(ourStepsInOrder) / sizeof(ourStepsInOrder[0]) > QC_MAX_DESKTOP_RESTORERS);
}

TEST(QC_CrashDesktop, RestoringRunsEveryAddedStepInOrderAndAFullTableRefuses)
{
	EXPECT_FALSE(QC_AddDesktopRestorer(nullptr));
	u32 addedCount = 0;
	for (QC_DesktopRestorer step : ourStepsInOrder)
	{
		if (!QC_AddDesktopRestorer(step))
			break;
		++addedCount;
	}
	EXPECT_EQ(addedCount, QC_MAX_DESKTOP_RESTORERS);
	RestoreDesktopOnCrash_PC();
	EXPECT_EQ(ourSteps, "abcdefgh");
}
