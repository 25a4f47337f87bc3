// The harbor's prop sources changed for tests that need props with models:
// every prop model is drawn as the demo crate (the harbor's own prop models
// do not exist yet), the fences' physics become the fence fixtures' bodies
// (tools/fixtures/make_fence_fixtures.py, whose nodes are the crate's
// bone), and so do the car wreck's, whose parts are those bodies. Also the
// props of a container by instance name.
#pragma once

#include "QC_Hash.h"
#include "TVNP_Prop.h"
#include "TVNP_PropContainer.h"

#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>

inline std::string TVNP_ReadTestText(const std::string& aPath)
{
	std::ifstream in(aPath);
	std::stringstream text;
	text << in.rdbuf();
	return text.str();
}

// Inserts aMembers at the start of the first block after aHeader.
inline void TVNP_InsertIntoBlock(std::string& aText, const char* aHeader, const std::string& aMembers)
{
	aText.insert(aText.find('{', aText.find(aHeader)) + 1, aMembers);
}

// The prop types of aDataFolder's copy as described above; the changed
// text is returned for more changes and written by the caller.
inline std::string TVNP_CrateProps(const std::string& aDataFolder)
{
	for (const char* name : { "fence_posts.ice", "fence_nonode.ice" })
		std::filesystem::copy_file(std::string(TVN_FENCE_FIXTURES) + "/" + name, aDataFolder + "/maps/harbor/" + name,
			std::filesystem::copy_options::overwrite_existing);
	std::string text = TVNP_ReadTestText(aDataFolder + "/proptypes.zadiv");
	text = std::regex_replace(text, std::regex("myVisualModel props/[a-z_]+\\.(lwo|qrb)"), "myVisualModel models/crate.qrb");
	text = std::regex_replace(text, std::regex("myPhysModel maps/harbor/(fence|car_wreck)\\.ice"), "myPhysModel maps/harbor/fence_posts.ice");
	return text;
}

// A prop instance of the map's source.
inline std::string TVNP_PropInstanceText(const char* aName, const char* aType, f32 anX, f32 aZ)
{
	return std::string("\n\t\t\tPropInstance ") + aName + "\n\t\t\t{\n\t\t\t\tmyType " + aType + "\n\t\t\t\tmyPosition.myX " + std::to_string(anX) +
		"\n\t\t\t\tmyPosition.myZ " + std::to_string(aZ) + "\n\t\t\t}\n";
}

inline TVNP_Prop* TVNP_FindTestProp(const TVNP_PropContainer& aProps, const char* anInstance)
{
	const s32 id = s32(QC_HashString(anInstance));
	for (const QC_GrowingArray<TVNP_Prop*>* list : { &aProps.GetPlainProps(), &aProps.GetDestroyableProps() })
	{
		for (TVNP_Prop* prop : *list)
		{
			if (prop->GetName() == id)
				return prop;
		}
	}
	return nullptr;
}
