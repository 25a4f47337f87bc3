/*
 * Checks which questions the ignorers pass on to their Sub_ overrides and which answers they
 * remember. ScriptedIgnorer gives fixed answers and writes each question down, so a call that
 * leaves no new entry was answered from memory. The EverythingIgnorer tests look at the same
 * behaviour through the engine log, where a remembered answer shows as a missing line. What is
 * remembered belongs to one ignorer object, so a test builds a new one wherever it needs to start
 * without history.
 */
#include "EverythingIgnorer.h"
#include "ZadivInstanceIgnorer.h"

#include "LogCapture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
	// Gives a fixed answer and records every question it was asked.
	class ScriptedIgnorer : public ZadivInstanceIgnorer
	{
	public:
		ScriptedIgnorer(int aTypeAnswer, bool aMemberAnswer)
			: myTypeAnswer(aTypeAnswer), myMemberAnswer(aMemberAnswer) {}

		// The recorded text puts the type before the instance, while the public
		// OkToIgnoreInstance() takes the instance name first: asking about ("first", "Tank") is
		// recorded as "type Tank first".
		int Sub_OkToIgnoreInstanceOfType(const char* aTypeName, const char* anInstanceName) override
		{
			myQuestions.push_back(std::string("type ") + aTypeName + " " + anInstanceName);
			return myTypeAnswer;
		}
		bool Sub_OkToIgnoreMember(const char* aTypeName, const char* anInstanceName, const char* aMemberName) override
		{
			myQuestions.push_back(std::string("member ") + aTypeName + " " + anInstanceName + " " + aMemberName);
			return myMemberAnswer;
		}

		int myTypeAnswer;
		bool myMemberAnswer;
		std::vector<std::string> myQuestions;
	};
}

TEST(ZadivInstanceIgnorer, TheTypeAnswerDecidesWhetherLaterInstancesAreAskedAbout)
{
	struct Case
	{
		int myAnswer;
		bool myIgnoredFlag;
		// 1 means the second instance was settled by the first answer; 2 means the override was
		// asked both times.
		size_t myQuestionsForTwoInstances;
	};
	// The bare numbers -1 and 7 must act like DO_NOT_IGNORE: the instance is kept and the next one
	// is asked about again.
	const Case cases[] = {
		{ZadivInstanceIgnorer::IGNORE_ALL_OF_TYPE, true, 1},
		{ZadivInstanceIgnorer::IGNORE_THIS_INSTANCE, true, 2},
		{ZadivInstanceIgnorer::DO_NOT_IGNORE, false, 2},
		{-1, false, 2},
		{7, false, 2},
	};
	for (const Case& c : cases)
	{
		// The cases share the same EXPECT lines, so the trace is what tells which answer failed.
		SCOPED_TRACE(c.myAnswer);
		ScriptedIgnorer ignorer(c.myAnswer, false);
		EXPECT_EQ(ignorer.OkToIgnoreInstance("first", "Tank"), c.myIgnoredFlag);
		EXPECT_EQ(ignorer.OkToIgnoreInstance("second", "Tank"), c.myIgnoredFlag);
		EXPECT_EQ(ignorer.myQuestions.size(), c.myQuestionsForTwoInstances);
		EXPECT_EQ(ignorer.myQuestions[0], "type Tank first");
	}
}

TEST(ZadivInstanceIgnorer, AnIgnoredTypeCoversOnlyThatExactName)
{
	ScriptedIgnorer ignorer(ZadivInstanceIgnorer::IGNORE_ALL_OF_TYPE, false);
	EXPECT_TRUE(ignorer.OkToIgnoreInstance("a", "Tank"));
	// Differs from the remembered "Tank" in case alone, and still has to be asked about. The third
	// call, for "Tank" again, adds no question.
	EXPECT_TRUE(ignorer.OkToIgnoreInstance("b", "tank"));
	EXPECT_TRUE(ignorer.OkToIgnoreInstance("c", "Tank"));
	EXPECT_EQ(ignorer.myQuestions, (std::vector<std::string>{"type Tank a", "type tank b"}));
}

TEST(ZadivInstanceIgnorer, AMemberIsAskedAboutOncePerTypeAndOnlyAYesIsRemembered)
{
	// The type answer 0 plays no part here, because member questions go to the other override.
	ScriptedIgnorer yes(0, true);
	EXPECT_TRUE(yes.OkToIgnoreMember("Tank", "tank1", "myArmor"));
	EXPECT_TRUE(yes.OkToIgnoreMember("Tank", "tank2", "myArmor"));
	// The memory is keyed by type and member together: "myArmor" is known for Tank but not for
	// Jeep, and the instance name does not count.
	EXPECT_TRUE(yes.OkToIgnoreMember("Jeep", "jeep1", "myArmor"));
	EXPECT_TRUE(yes.OkToIgnoreMember("Tank", "tank2", "mySpeed"));
	EXPECT_EQ(yes.myQuestions, (std::vector<std::string>{
		"member Tank tank1 myArmor", "member Jeep jeep1 myArmor", "member Tank tank2 mySpeed"}));

	// A refusal is not kept, so the same two calls that cost one question above cost two here.
	ScriptedIgnorer no(0, false);
	EXPECT_FALSE(no.OkToIgnoreMember("Tank", "tank1", "myArmor"));
	EXPECT_FALSE(no.OkToIgnoreMember("Tank", "tank2", "myArmor"));
	EXPECT_EQ(no.myQuestions.size(), 2u);
}

TEST(EverythingIgnorer, LogsAnUndeclaredTypeOnceAndSkipsItsLaterInstancesWithoutAsking)
{
	LogCapture capture(LogCapture::LOG_TABLE);
	EverythingIgnorer ignorer;
	EXPECT_TRUE(ignorer.OkToIgnoreInstance("first", "Tank"));
	EXPECT_TRUE(ignorer.OkToIgnoreInstance("second", "Tank"));
	EXPECT_TRUE(ignorer.OkToIgnoreInstance("third", "Tank"));
	EXPECT_EQ(capture.CountEndingWith("EverythingIgnorer::Sub_OkToIgnoreInstanceOfType(): ignoring all instances of type 'Tank'"), 1);
	// The total matters as well as the match: it shows that the second and third instance logged
	// nothing at all.
	EXPECT_EQ(capture.Lines().size(), 1u);
}

TEST(EverythingIgnorer, LogsAnUndeclaredMemberOncePerType)
{
	LogCapture capture(LogCapture::LOG_TABLE);
	EverythingIgnorer ignorer;
	EXPECT_TRUE(ignorer.OkToIgnoreMember("Tank", "tank1", "myArmor"));
	EXPECT_TRUE(ignorer.OkToIgnoreMember("Tank", "tank2", "myArmor"));
	// The line names 'tank1', the first instance asked about; 'tank2' is covered by the remembered
	// yes.
	EXPECT_EQ(capture.CountEndingWith(
		"EverythingIgnorer::Sub_OkToIgnoreInstanceOfType(): ignoring member 'myArmor' in instance 'tank1' of type 'Tank'"), 1);
	EXPECT_EQ(capture.Lines().size(), 1u);
}
