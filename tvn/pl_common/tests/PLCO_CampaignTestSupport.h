// Shared by the campaign, mission information, team and medal tests: the
// persistence fixture's line recorder and temporary folder, with the working
// folder set to the fixtures of tools/fixtures/make_campaign_data.py (compiled
// data names are opened relative to it) and no command line.
#pragma once

#include "PLCO_PersistenceTestSupport.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace PLCO_CampaignData
{
	inline std::string FixtureFolder() { return TVN_CAMPAIGN_FIXTURES; }

	// Map path -> expected digest text ("" when a file is missing), from
	// Python's hashlib.
	inline std::map<std::string, std::string> ExpectedDigests()
	{
		std::map<std::string, std::string> digests;
		std::ifstream in(FixtureFolder() + "/expected_digests.txt");
		std::string path;
		std::string digest;
		while (in >> path >> digest)
			digests[path] = digest == "-" ? "" : digest;
		return digests;
	}

	class Fixture : public PLCO_PersistenceTest::FolderFixture
	{
	protected:
		Fixture()
			: FolderFixture(FixtureFolder())
		{
		}
	};
}
