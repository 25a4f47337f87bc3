// libFuzzer target: any bytes as the saved record of the stored groups, one
// "name=value" parameter a line, loaded into a fresh selection over twenty
// squads; every group must hold at most 16 squads the list holds, and at
// most 3 leading ones among them. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "PLCO_PersistentDynamicMember.h"
#include "PLP_SquadContainer.h"
#include "PLP_UnitSelection.h"
#include "QC_Hash.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	static PLP_SquadContainer* squads = []() {
		PLP_SquadContainer* list = new PLP_SquadContainer();
		for (s32 id = 1; id <= 20; ++id)
			(void)list->SetSquadData(id, nullptr, id);
		return list;
	}();
	PLCO_PersistentDynamicMember record("myStoredSelections", QC_HashString("myStoredSelections"));
	const std::string text(reinterpret_cast<const char*>(aData), aSize);
	size_t start = 0;
	while (start < text.size())
	{
		size_t end = text.find('\n', start);
		if (end == std::string::npos)
			end = text.size();
		const std::string line = text.substr(start, end - start);
		const size_t equals = line.find('=');
		if (equals != std::string::npos)
			record.AddStringParameter(line.substr(0, equals).c_str(), line.substr(equals + 1).c_str());
		start = end + 1;
	}
	PLP_UnitSelection::Context context;
	context.mySquads = squads;
	context.myClock = []() { return 1.0f; };
	std::unique_ptr<PLP_UnitSelection> selection = std::make_unique<PLP_UnitSelection>(context);
	if (!selection->Load(record))
		__builtin_trap();
	for (s32 n = 0; n < PLP_UnitSelection::ourStoredSelectionCount; ++n)
	{
		const PLP_UnitSelection::SquadSet& set = selection->GetStoredSelection(n).mySelection;
		if (set.Count() > PLP_UnitSelection::ourMaxSquads || set.myLeadingSquads.Count() > PLP_UnitSelection::ourMaxLeadingSquads)
			__builtin_trap();
		for (s32 id : set.mySquads)
			if (!squads->GetSquad(id))
				__builtin_trap();
		for (s32 id : set.myLeadingSquads)
			if (!set.HasSquad(id))
				__builtin_trap();
	}
	return 0;
}
