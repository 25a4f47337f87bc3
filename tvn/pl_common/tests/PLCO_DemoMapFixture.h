// The demo map loaded as the game loads it, for the map's tests: DemoMap
// creates the one map in SetUp and releases it in TearDown, collects every
// log line in myLines, and leaves the game clock at 0 (Step advances it by an
// eighth of a second and runs the deformation update). Tests in several
// files share the one fixture class.
#pragma once

#include "Ice.h"
#include "PLCO_Map.h"
#include "QC_Debug.h"
#include "QC_ImageFactory.h"
#include "QI_Time.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Collects every log line (errors as their bare message).
class DemoMapLogListener : public QC_DebugListener
{
public:
	explicit DemoMapLogListener(std::vector<std::string>* aLines) : myLines(aLines) { mySkipErrorFramingFlag = true; }
	void DebugMessage(const char* aText) override { myLines->push_back(aText); }
	void Close() override {}
	void Flush() override {}

private:
	std::vector<std::string>* myLines;
};

class DemoMap : public ::testing::Test
{
protected:
	void SetUp() override
	{
		ASSERT_TRUE(QC_Debug::Init(nullptr));
		// The logger owns the listener and deletes it at Shutdown.
		DemoMapLogListener* listener = new DemoMapLogListener(&myLines);
		ASSERT_TRUE(QC_Debug::AddDebugListener(listener));
		ASSERT_TRUE(QC_Debug::AddErrorListener(listener));
		ASSERT_TRUE(QC_ImageFactory::Create());
		myMission = Ice::Create(TVN_DEMO_MAP "/demo_mission.ice");
		ASSERT_NE(myMission, nullptr);
		ASSERT_TRUE(PLCO_Map::Create(myMission)) << testing::PrintToString(myLines);
		myMap = PLCO_Map::GetInstance();
		ASSERT_NE(myMap, nullptr);
		QI_Time::ourCurrentTime = 0.0f;
	}
	void TearDown() override
	{
		PLCO_Map::Release();
		EXPECT_EQ(PLCO_Map::GetInstance(), nullptr);
		Ice::Delete(myMission);
		PLCO_Map::SetDeformationLimit(PLCO_Map::ourDefaultDeformationLimit);
		QC_Debug::Shutdown();
	}

	int CountContaining(const std::string& aText) const
	{
		int count = 0;
		for (const std::string& line : myLines)
			count += line.find(aText) != std::string::npos ? 1 : 0;
		return count;
	}

	// Steps the game clock by an eighth of a second (exact in floats) and
	// updates.
	void Step()
	{
		QI_Time::ourCurrentTime = QI_Time::ourCurrentTime.load() + 0.125f;
		myMap->UpdateDeformations();
	}

	std::vector<std::string> myLines;
	Ice* myMission = nullptr;
	PLCO_Map* myMap = nullptr;
};
