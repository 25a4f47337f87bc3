// libFuzzer target: any bytes as a compiled map data file. Reads the
// automatic props' creation data and initialises the automatic props from
// the same file as their type set (weight maps and models are not found in
// the fuzz folder), and reads the cable data, attaching every pending cable
// to a model-less prop.
// Built only with -DTVN_FUZZ=ON (make fuzz).
#include "AutoProp.h"
#include "Ice.h"
#include "PL3D_CableContainer.h"
#include "TV3D_VerletWireDesc.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/world_objects.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	Ice* root = Ice::Create(input.c_str());
	if (!root)
		return 0;
	AutoPropCreateData data;
	AutoPropCreateData::Read(root, data);
	data.myFileName = input;
	delete AutoProp::Create(&data);
	{
		PL3D_CableContainer cables;
		const Ice* cableData = Ice::GetMember(root, "myCableData", Ice::FAIL_SILENT);
		cables.ReadCables(cableData ? cableData : root);
		for (s32 c = cables.GetPendingCount() - 1; c >= 0; --c)
			cables.UpdateAttachments(cables.GetPending(c).myUserWord, "", nullptr);
		cables.RemoveOwnerWires(&cables);
	}
	Ice::Delete(root);
	return 0;
}
