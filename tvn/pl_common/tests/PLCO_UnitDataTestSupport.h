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
#include "TVNO_RoleManager.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace PLCO_UnitData
{
	inline std::string FixtureFolder() { return TVN_UNIT_FIXTURES; }

	class Fixture : public PLCO_PersistenceTest::FolderFixture
	{
	protected:
		Fixture()
			: FolderFixture(FixtureFolder())
		{
		}
		void SetUp() override
		{
			FolderFixture::SetUp();
			const PLCO_DataDirectory* directory = PLCO_DataDirectory::GetInstance();
			ASSERT_NE(directory, nullptr) << AllLines();
			ASSERT_TRUE(TVNO_RoleManager::Create(directory->GetDataRoot())) << AllLines();
		}
		void TearDown() override
		{
			TVNO_RoleManager::Destroy();
			PLCO_DataDirectory::Destroy();
			FolderFixture::TearDown();
		}

		// A fixture file, loaded and kept for the test.
		const Ice* Load(const char* aName)
		{
			Ice* file = Ice::Create(aName);
			EXPECT_NE(file, nullptr) << aName;
			myFiles.push_back(std::make_unique<IceOwner>(file));
			return file;
		}

		std::vector<std::unique_ptr<IceOwner>> myFiles;
	};

	inline std::u16string Wide(const char16_t* aText) { return aText ? aText : u""; }
	inline std::string Narrow(const char* aText) { return aText ? aText : "(null)"; }
}
