// libFuzzer target: the world's single-player save records as a save holds
// them, taken back by the world's save member over a world without a map
// and an empty tree manager. Each line of the input is one record: its first
// byte chooses the type ("TreeLS", "TV3D_GroundDarkeningSave" or another),
// the rest is "name=value" parameters separated by spaces. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PL3D_World.h"
#include "TV3D_SinglePlayerLoadAndSaver.h"
#include "TV3D_SpeedTree.h"

#include "PLCO_PersistentDynamicMember.h"

#include <cstddef>
#include <cstdint>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static const char* const types[] = {TV3D_SinglePlayerLoadAndSaver::ourTreeMemberType,
		TV3D_SinglePlayerLoadAndSaver::ourDarkeningMemberType, "Other"};
	PL3D_World world;
	(void)TV3D_SpeedTree::Create();
	const std::string input(reinterpret_cast<const char*>(aData), aSize);
	u32 key = 0;
	for (size_t start = 0; start < input.size() && key < 256;)
	{
		size_t end = input.find('\n', start);
		if (end == std::string::npos)
			end = input.size();
		const std::string line = input.substr(start, end - start);
		start = end + 1;
		if (line.empty())
			continue;
		PLCO_PersistentDynamicMember record(types[u8(line[0]) % 3], ++key);
		for (size_t at = 1; at < line.size();)
		{
			size_t next = line.find(' ', at);
			if (next == std::string::npos)
				next = line.size();
			const std::string pair = line.substr(at, next - at);
			at = next + 1;
			const size_t equals = pair.find('=');
			if (equals != std::string::npos)
				record.AddStringParameter(pair.substr(0, equals).c_str(), pair.substr(equals + 1).c_str());
		}
		(void)world.GetLoadAndSaver().CreateDynamicMember(record);
	}
	return 0;
}
