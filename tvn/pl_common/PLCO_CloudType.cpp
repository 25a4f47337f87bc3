#include "PLCO_CloudType.h"

PLCO_CloudType::PLCO_CloudType(unsigned int aNameHash, const char* aNameText)
	: PLCO_Named<unsigned int>(aNameHash)
	, myNameText(aNameText)
{
}

PLCO_CloudType::~PLCO_CloudType()
{
	// The text goes before the named base ends.
	myNameText.Clear();
}
