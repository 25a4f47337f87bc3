// TVNVORN_IBannerListener: hears that the banner the banner manager was
// asked for is in its cache, proven, and may be shown. The path lives only
// for the call. Main thread.
#pragma once

class TVNVORN_IBannerListener
{
public:
	virtual ~TVNVORN_IBannerListener() = default;
	virtual void BannerReady(const char* aPicturePath) = 0;
};
