// libFuzzer target: any bytes as a prop type's compiled wire data: the
// attach points and the internal wires are read as a prop reads them. Built
// only with -DTVN_FUZZ=ON (make fuzz).
#include "TVNP_WireData.h"

#include "Ice.h"

#include "FuzzFiles.h"

#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/wires.ice";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	Ice* root = Ice::Create(input.c_str());
	if (!root)
		return 0;
	const TVNP_WireData data = TVNP_WireData::Read(root, "props/fuzz.qrb");
	for (const TVNP_WireData::Wire& wire : data.myWires)
		for (const std::string& point : wire.myPoints)
			(void)point.size();
	Ice::Delete(root);
	return 0;
}
