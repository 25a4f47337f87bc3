// Shared by the mission information, unit type, unit type set, support thing
// and starting unit tests: the persistence fixture's line recorder and
// temporary folder (unit types are persistent objects), with the working
// folder set to the fixtures of tools/fixtures/make_unit_data.py, where the
// data directory "directory.ice" is found, and the player roles it names
// loaded; no command line. Both are released after each test.
#pragma once

#include "Ice.h"
#include "PLCO_DataDirectory.h"
#include "PLCO_PersistenceTestSupport.h"
#include "QC_CommandLine.h"
#include "TVNO_RoleManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace PLCO_UnitData
{
	inline std::string FixtureFolder() { return TVN_UNIT_FIXTURES; }

	class Fixture : public PLCO_PersistenceTest::Fixture
	{
	protected:
		void SetUp() override
		{
			PLCO_PersistenceTest::Fixture::SetUp();
			QC_CommandLine::Destroy();
			myPreviousFolder = std::filesystem::current_path();
			std::filesystem::current_path(FixtureFolder());
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			ASSERT_NE(directory, nullptr) << AllLines();
			ASSERT_TRUE(TVNO_RoleManager::Create(directory->GetDataRoot())) << AllLines();
		}
		void TearDown() override
		{
			TVNO_RoleManager::Destroy();
			PLCO_DataDirectory::Destroy();
			std::error_code ignored;
			std::filesystem::current_path(myPreviousFolder, ignored);
			QC_CommandLine::Destroy();
			PLCO_PersistenceTest::Fixture::TearDown();
		}

		// A fixture file, loaded and kept for the test.
		const Ice* Load(const char* aName)
		{
			Ice* file = Ice::Create(aName);
			EXPECT_NE(file, nullptr) << aName;
			myFiles.push_back(std::make_unique<IceOwner>(file));
			return file;
		}

		std::filesystem::path myPreviousFolder;
		std::vector<std::unique_ptr<IceOwner>> myFiles;
	};

	inline std::u16string Wide(const char16_t* aText) { return aText ? aText : u""; }
	inline std::string Narrow(const char* aText) { return aText ? aText : "(null)"; }
}
