// libFuzzer target: any text as the banner address a hosting server names,
// through the banner downloader's extension rule and its Start (the
// digest, the cut name; the banner folder cannot be made, so every start
// ends at once with status 1 and nothing is requested or written). Nothing
// may crash or read outside the text; a name never exceeds 511
// characters. Built only with -DTVN_FUZZ=ON (make fuzz).
#include "QVH_ServerBannerDownloader.h"

#include <cstdlib>
#include <string>

namespace
{
	class Ignored : public QVH_ServerBannerDownloader::Callback
	{
	public:
		void ReceiveBanner(u32, const char*) override {}
	};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* aData, size_t aSize)
{
	const std::string address(reinterpret_cast<const char*>(aData), aSize);
	const std::string extension = QVH_ServerBannerDownloader::GetAddressExtension(address.c_str());
	if (extension.size() > QVH_ServerBannerDownloader::MAX_EXTENSION_LENGTH)
		std::abort();
	QVH_ServerBannerDownloader* downloader = QVH_ServerBannerDownloader::GetInstance();
	Ignored callback;
	downloader->SetFolder("/dev/null/banners/");
	downloader->Start(address.c_str(), &callback);
	if (downloader->GetLocalFileName().size() > QVH_ServerBannerDownloader::NAME_LENGTH || downloader->IsDownloading())
		std::abort();
	downloader->Forget(&callback);
	return 0;
}
