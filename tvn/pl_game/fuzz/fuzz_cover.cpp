// libFuzzer target: any bytes as a cover file, read plain and swapped into a
// fresh grid each; every point kept must lie in its cell. Built only with
// -DTVN_FUZZ=ON (make fuzz).
#include "PLG_CoverGrid.h"
#include "QF_File.h"

#include "FuzzFiles.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string input = FuzzFolder() + "/coverfile.nnn";
	if (!FuzzWriteInput(input, aData, aSize))
		return 0;
	for (u32 mode : { u32(QF_File::MODE_READ), u32(QF_File::MODE_READ | QF_File::MODE_SWAPPED) })
	{
		std::unique_ptr<PLG_CoverGrid> grid = std::make_unique<PLG_CoverGrid>(nullptr);
		(void)grid->Load(input.c_str(), mode);
		for (s32 i = 0; i < PLG_CoverGrid::NUM_CELLS_PER_SIDE; ++i)
		{
			for (s32 j = 0; j < PLG_CoverGrid::NUM_CELLS_PER_SIDE; ++j)
			{
				const QC_GrowingArray<PLG_CoverPoint>& cell = *grid->GetCell(i, j);
				for (s32 k = 0; k < cell.Count(); ++k)
				{
					if (s32(cell[k].myX * PLG_CoverGrid::ourCellScale) != i || s32(cell[k].myZ * PLG_CoverGrid::ourCellScale) != j)
						std::abort();
				}
			}
		}
	}
	return 0;
}
