#include "TVNO_DeploymentZone.h"

#include "QC_Debug.h"
#include "QC_Image.h"
#include "QC_ImageFactory.h"
#include "QF_Path.h"

TVNO_DeploymentZone::TVNO_DeploymentZone()
	: myMask(nullptr)
{
}

TVNO_DeploymentZone::~TVNO_DeploymentZone()
{
	QC_Image::Delete(myMask);
}

TVNO_DeploymentZone* TVNO_DeploymentZone::Create(const char* aFileName)
{
	TVNO_DeploymentZone* zone = new TVNO_DeploymentZone();
	if (zone->Init(aFileName))
		return zone;
	delete zone;
	return nullptr;
}

bool TVNO_DeploymentZone::Init(const char* aFileName)
{
	if (!aFileName || !aFileName[0])
	{
		QC_ERROR("MAPTEAM: No filename set for deployment zone image");
		return false;
	}
	char path[QF_Path::MAX_DISK_PATH];
	QC_Image* mask = QF_Path::JoinConfined("", aFileName, path, sizeof(path)) ? QC_ImageFactory::LoadImage(path, 32, -1, -1) : nullptr;
	if (!mask)
	{
		QC_ERROR("MAPTEAM: Could not load deployment zone image: '%s'", aFileName);
		return false;
	}
	// The tile lookups read the mask as 256 x 256; any other size would
	// read past its rows or leave tiles out.
	if (mask->myWidth != MASK_SIDE || mask->myHeight != MASK_SIDE || !mask->MirrorHorizontal())
	{
		QC_ERROR("MAPTEAM: Could not load deployment zone image: '%s' (%d x %d, not %d x %d)", aFileName, mask->myWidth,
			mask->myHeight, s32(MASK_SIDE), s32(MASK_SIDE));
		QC_Image::Delete(mask);
		return false;
	}
	QC_Image::Delete(myMask);
	myMask = mask;
	myName = aFileName;
	QC_LOG("Successfully loaded %s", aFileName);
	return true;
}

u8 TVNO_DeploymentZone::GetMaskValue(s32 aX, s32 aZ) const
{
	if (!myMask || aX < 0 || aZ < 0 || aX >= MASK_SIDE || aZ >= MASK_SIDE)
		return 0;
	// A 32-bit pixel is A, R, G, B; a grey mask's level is in every colour
	// byte, while the alpha byte of a converted grey image is always 255.
	return myMask->myData[(aX + aZ * myMask->myWidth) * 4 + 1];
}
