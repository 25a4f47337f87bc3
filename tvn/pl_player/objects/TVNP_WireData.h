// TVNP_WireData: a prop type's wire data as its props read it (the Ice of
// "myWireFile", a "WireExports" named "myExports"): whether an attach point
// lets other props' cables hang on it ("myAttachPoints", a non-zero
// "myExternalFlag") and the wires strung between nodes of the prop's own
// model ("myInternalWires": "myPoints" the node names, "myDivisions",
// "myStiffness", "myElasticLimit", "myMass", "myMaterial"). A wire entry
// without points data logs "!wireData || !wirePoints: %s" and one with no
// points "Wires, myNumPoints <= 0: %s" (the prop's visual model); both are
// left out. Missing members read 0.
#pragma once

#include "QC_Types.h"

#include <string>
#include <vector>

class Ice;

struct TVNP_WireData
{
	struct Wire
	{
		std::vector<std::string> myPoints; // node names, at least one
		f32 myDivisions = 0.0f;
		f32 myStiffness = 0.0f;
		f32 myElasticLimit = 0.0f;
		f32 myMass = 0.0f;
		u16 myMaterial = 0; // the data's integer kept in 16 bits
	};

	// aWireData: the type's wire data (may be null); aModelName names the
	// prop's visual model in the log lines.
	static TVNP_WireData Read(const Ice* aWireData, const char* aModelName);

	bool myExternalFlag = false;
	// "myInternalWires" has entries (also when none of them is usable).
	bool myInternalFlag = false;
	std::vector<Wire> myWires;
};
