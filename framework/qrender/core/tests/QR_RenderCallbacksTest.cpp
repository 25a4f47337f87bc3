// Resource callbacks: registration order, removal by moving the last entry,
// duplicates, and the two phases.
#include "QR_RecordingRender.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

namespace
{
	// Each callback's user value is its name; calls are noted in order.
	std::vector<std::string> ourCallbackCalls;
	// Compared by address in QR_NoteCallback, not by text, so it has to point at one of the
	// ourName arrays below; another "a" string would not match. Null lets every callback succeed.
	const char* ourFailingCallback = nullptr;

	bool QR_NoteCallback(s32 aPhase, void* aUserValue)
	{
		const char* name = static_cast<const char*>(aUserValue);
		// The call is noted before the answer is worked out, so a callback that fails still
		// appears in the log.
		ourCallbackCalls.push_back(std::string(name) + " " + std::to_string(aPhase));
		return ourFailingCallback != name;
	}

	// Writable arrays, because the user value travels as a plain void pointer, which a string
	// literal does not convert to. The address of each array is also the identity that removal and
	// ourFailingCallback go by.
	char ourNameA[] = "a";
	char ourNameB[] = "b";
	char ourNameC[] = "c";
	char ourNameD[] = "d";

	std::vector<std::string> QR_CallbackNames(const QR_Render& aRender)
	{
		std::vector<std::string> names;
		for (const QR_ResourceCallback& callback : aRender.myResourceCallbacks)
			names.push_back(static_cast<const char*>(callback.myUserValue));
		return names;
	}

	class QR_RenderCallbacksTest : public ::testing::Test
	{
	protected:
		void SetUp() override
		{
			// The log and the failing name outlive a single test, so both are reset here;
			// otherwise one test's calls would show up in the next one's comparison.
			ourCallbackCalls.clear();
			ourFailingCallback = nullptr;
			for (char* name : {ourNameA, ourNameB, ourNameC})
				myRender.AddResourceCallback(QR_NoteCallback, name);
		}

		QR_RecordingRender myRender;
	};
}

TEST_F(QR_RenderCallbacksTest, RemovalMovesTheLastEntryIntoTheGap)
{
	struct
	{
		// The order of myLeft is what counts. From a, b, c, removing a puts c into slot 0 and
		// gives c, b; removing c, the last entry, moves nothing and gives a, b.
		char* myRemoved;
		std::vector<std::string> myLeft;
	} const cases[] = {
		{ourNameB, {"a", "c"}},
		{ourNameA, {"c", "b"}},
		{ourNameC, {"a", "b"}},
	};
	for (const auto& removal : cases)
	{
		SCOPED_TRACE(removal.myRemoved);
		// A fresh renderer for each case, since a removal reorders the list and the next case
		// starts from a, b, c again.
		QR_RecordingRender render;
		for (char* name : {ourNameA, ourNameB, ourNameC})
			render.AddResourceCallback(QR_NoteCallback, name);
		EXPECT_TRUE(render.RemoveResourceCallback(QR_NoteCallback, removal.myRemoved));
		EXPECT_EQ(QR_CallbackNames(render), removal.myLeft);
	}
}

TEST_F(QR_RenderCallbacksTest, RemovingAPairNeverAddedChangesNothing)
{
	// An entry matches only if function and user value both match: first the function is known but
	// the value is not, then the other way round.
	EXPECT_FALSE(myRender.RemoveResourceCallback(QR_NoteCallback, ourNameD));
	EXPECT_FALSE(myRender.RemoveResourceCallback(nullptr, ourNameA));
	EXPECT_EQ(QR_CallbackNames(myRender), (std::vector<std::string>{"a", "b", "c"}));
}

TEST_F(QR_RenderCallbacksTest, APairAddedTwiceAndRemovedOnceIsStillCalled)
{
	// The list is now a, b, c, a. Whichever of the two equal entries goes, a, b, c remains, so the
	// log shows one call for a and not two or none.
	myRender.AddResourceCallback(QR_NoteCallback, ourNameA);
	EXPECT_TRUE(myRender.RemoveResourceCallback(QR_NoteCallback, ourNameA));
	myRender.CallResourceCallbacksReleased();
	EXPECT_EQ(ourCallbackCalls, (std::vector<std::string>{"a 0", "b 0", "c 0"}));
}

TEST_F(QR_RenderCallbacksTest, ReleasePhaseCallsEveryCallbackWhateverTheyAnswer)
{
	ourFailingCallback = ourNameA;
	myRender.CallResourceCallbacksReleased();
	EXPECT_EQ(ourCallbackCalls, (std::vector<std::string>{"a 0", "b 0", "c 0"}));
}

TEST_F(QR_RenderCallbacksTest, RecreatePhaseStopsAtTheFirstFailureAndNamesItsIndex)
{
	// The entry d sits behind the failing c, so its absence from the log shows that the loop
	// stopped.
	myRender.AddResourceCallback(QR_NoteCallback, ourNameD);
	ourFailingCallback = ourNameC;
	LogCapture capture;
	EXPECT_FALSE(myRender.CallResourceCallbacksRecreated());
	EXPECT_EQ(ourCallbackCalls, (std::vector<std::string>{"a 1", "b 1", "c 1"}));
	// The index counts from zero: a is 0, b is 1 and the failing c is 2.
	EXPECT_EQ(capture.CountContaining("myResourceCallbacks[2].myFunction failed"), 1);
}

TEST_F(QR_RenderCallbacksTest, RecreatePhaseSucceedsWhenEveryCallbackDoes)
{
	EXPECT_TRUE(myRender.CallResourceCallbacksRecreated());
	EXPECT_EQ(ourCallbackCalls, (std::vector<std::string>{"a 1", "b 1", "c 1"}));
}
