// Shared by the profile and save-game tests: a private HOME (the documents
// folder, so the profile and save folders, lie inside it), the working folder
// at the campaign fixtures (campaign lists are opened relative to it), the
// persistence fixture's line recorder, and a fixed clock for save dates.
#pragma once

#include "PLCO_CampaignTestSupport.h"
#include "PLCO_Directory.h"
#include "PLCO_UserFolderFixture.h"
#include "TVNO_SaveGameManager.h"

#include <filesystem>
#include <string>

namespace PLCO_ProfileTest
{
	inline s32 ourDate[6] = { 2007, 9, 18, 14, 5, 9 };
	inline void ReadFixedDate(s32* aDateOut)
	{
		for (s32 i = 0; i < 6; ++i)
			aDateOut[i] = ourDate[i];
	}

	class Fixture : public PLCO_CampaignData::Fixture
	{
	protected:
		void SetUp() override
		{
			PLCO_CampaignData::Fixture::SetUp();
			std::filesystem::create_directories(Home());
			myHome.Set(Home().c_str());
			myDocuments.Set(nullptr);
			myConfigHome.Set(nullptr);
			PLCO_Directory::SetProductNames();
			ourDate[0] = 2007; ourDate[1] = 9; ourDate[2] = 18;
			ourDate[3] = 14; ourDate[4] = 5; ourDate[5] = 9;
			TVNO_SaveGameManager::SetLocalTimeReader(&ReadFixedDate);
		}
		void TearDown() override
		{
			TVNO_SaveGameManager::SetLocalTimeReader(nullptr);
			PLCO_CampaignData::Fixture::TearDown();
		}

		std::string Home() const { return myFolder.Path() + "/home"; }
		std::string UserFile(const char* aName) const
		{
			QC_Str<char> path;
			return PLCO_Directory::GetDocumentsFilePath(path, aName);
		}

		ScopedVariable myHome{"HOME", nullptr};
		ScopedVariable myDocuments{"XDG_DOCUMENTS_DIR", nullptr};
		ScopedVariable myConfigHome{"XDG_CONFIG_HOME", nullptr};
	};
}
