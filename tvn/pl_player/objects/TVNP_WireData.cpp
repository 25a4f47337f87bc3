/*
 * Reads a prop type's wire data into a plain value in one pass, logging and leaving out the wires
 * it cannot use, so that one bad entry does not cost the others.
 */
#include "TVNP_WireData.h"

#include "Ice.h"
#include "QC_Debug.h"

TVNP_WireData TVNP_WireData::Read(const Ice* aWireData, const char* aModelName)
{
	TVNP_WireData data;
	const char* model = aModelName ? aModelName : "";
	const Ice* exports = Ice::GetMember(aWireData, "myExports", Ice::FAIL_SILENT);
	const Ice* attachPoints = Ice::GetMember(exports, "myAttachPoints", Ice::FAIL_SILENT);
	for (u32 i = 0; i < Ice::GetNumMembers(attachPoints, true); ++i)
		if (Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myExternalFlag", Ice::GetMemberAtIndex(attachPoints, i)) != 0)
			data.myExternalFlag = true;
	const Ice* wires = Ice::GetMember(exports, "myInternalWires", Ice::FAIL_SILENT);
	const u32 wireCount = Ice::GetNumMembers(wires, true);
	// Taken from the raw count before the entries are checked, so it can be true while myWires
	// stays empty.
	data.myInternalFlag = wireCount > 0;
	for (u32 w = 0; w < wireCount; ++w)
	{
		const Ice* entry = Ice::GetMemberAtIndex(wires, w);
		const Ice* points = Ice::GetMember(entry, "myPoints", Ice::FAIL_SILENT);
		if (!entry || !points)
		{
			QC_ERROR("!wireData || !wirePoints: %s", model);
			continue;
		}
		Wire wire;
		for (u32 p = 0; p < Ice::GetNumMembers(points, true); ++p)
		{
			// A point without a value is kept as an empty name, so it still counts as a point in
			// the check below.
			const char* name = Ice::GetValue(Ice::GetMemberAtIndex(points, p));
			wire.myPoints.emplace_back(name ? name : "");
		}
		if (wire.myPoints.empty())
		{
			QC_ERROR("Wires, myNumPoints <= 0: %s", model);
			continue;
		}
		wire.myDivisions = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myDivisions", entry);
		wire.myStiffness = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myStiffness", entry);
		wire.myElasticLimit = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myElasticLimit", entry);
		wire.myMass = Ice::GetMemberValueFloat(Ice::FAIL_SILENT, "myMass", entry);
		// Values outside 0 to 65535 wrap: 65537 becomes 1 and -1 becomes 65535.
		wire.myMaterial = u16(Ice::GetMemberValueInt(Ice::FAIL_SILENT, "myMaterial", entry));
		data.myWires.push_back(std::move(wire));
	}
	return data;
}
