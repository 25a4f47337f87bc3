// Hears the banner messages (73, 77, 75); the banner manager implements it.
// Registered with QVH_Messaging::AddBannerMessagingListener for the life of
// the service; not owned by it. Records live only for the call. The
// addresses are downloads: the downloader takes http and https only.
#pragma once

struct QVH_Banner;
struct QVH_BannerAnswer;
struct QVH_BannerList;

class QVH_IBannerMessagingListener
{
public:
	virtual ~QVH_IBannerMessagingListener() {}
	virtual void ReceiveBannerList(const QVH_BannerList& aList) = 0;
	virtual void ReceiveBannerAnswer(const QVH_BannerAnswer& anAnswer) = 0;
	virtual void ReceiveBanner(const QVH_Banner& aBanner) = 0;
};
