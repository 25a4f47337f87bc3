#include "QC_LwoClip.h"

#include <atomic>
#include <cstdlib>

namespace
{
	std::atomic<QC_LwoClip::ReadFunction> ourRead{nullptr};
	std::atomic<QC_LwoClip::FreeFunction> ourFree{nullptr};
}

void QC_LwoClip::SetReader(ReadFunction aRead, FreeFunction aFree)
{
	ourRead.store(aRead && aFree ? aRead : nullptr);
	ourFree.store(aRead && aFree ? aFree : nullptr);
}

bool QC_LwoClip::HasReader()
{
	return ourRead.load() != nullptr;
}

QC_LwoClip* QC_LwoClip::Read(QC_LwoReadContext& aContext, u32 aLength)
{
	ReadFunction read = ourRead.load();
	return read ? read(aContext, aLength) : nullptr;
}

void QC_LwoClip::Free(QC_LwoClip* aClip)
{
	if (!aClip)
		return;
	FreeFunction release = ourFree.load();
	if (release)
		release(aClip);
	else
		std::free(aClip);
}
