// TVNVORN_ButtonDownloader: fetches the service's promotion picture (the
// "button") once the online session starts and keeps it as
// "button/button.tga" in the content download folder, where the login and
// home screens take it for their banner plates.
//
// Two downloads: the link text (the page "myConnect.buttonURLURL", at most
// 255 bytes: a longer one fails), then the picture ("myConnect.buttonImageURL")
// written into the file as it arrives. Every "LANG_REPLACE" of both
// addresses becomes the language code. States: 0 fetching the link text,
// 1 downloading the picture, 2 finished; a failure anywhere closes the
// file, forgets the picture and ends in 2. Only a complete picture is
// offered.
//
// One process-wide instance, made by the first GetInstance and kept until
// DestroyInstance (the end of the program). Main thread only.
#pragma once

#include "QC_StaticString.h"
#include "QC_Types.h"
#include "QN_NetRequester.h"

#include <cstdio>

class Ice;

class TVNVORN_ButtonDownloader : public QN_INetHandler
{
public:
	enum : u32
	{
		STATE_LINK_TEXT = 0,
		STATE_PICTURE = 1,
		STATE_FINISHED = 2,
	};
	static constexpr u32 LINK_TEXT_CAPACITY = 256;

	static TVNVORN_ButtonDownloader* GetInstance();
	// The instance when one was made, else null (nothing is made).
	static TVNVORN_ButtonDownloader* FindInstance() { return ourInstance; }
	static void DestroyInstance();
	~TVNVORN_ButtonDownloader() override;

	// Takes both addresses from aTexts (the online texts) with aLanguage
	// for "LANG_REPLACE" and queues the link text's download. False (and
	// finished) without the HTTP requester; without a link address it
	// finishes at once without a picture.
	bool Start(const Ice* aTexts, const char* aLanguage);
	// The same with the addresses given; aFolder is where "button/button.tga"
	// goes (ends with '/'; null: the content download folder).
	bool Start(const char* aLinkAddress, const char* aPictureAddress, const char* aLanguage, const char* aFolder);

	// True with the picture's path once it is complete.
	bool GetPicturePath(QC_StaticString<256>& aPathOut) const;
	const char* GetPicturePath() const { return myPicturePath.GetText(); }
	u32 GetState() const { return myState; }
	const char* GetLinkText() const { return myLinkText; }

	bool ReceiveData(const void* aData, s32 aByteCount, s64 aTotalLength) override;
	void RequestFailed(s32 aCode) override;
	void RequestComplete() override;

private:
	TVNVORN_ButtonDownloader();
	// Closes the file, forgets the picture and the link text: finished.
	void PrivFail();

	QN_NetRequester* myRequester;
	u32 myState = STATE_FINISHED;
	char myLinkText[LINK_TEXT_CAPACITY] = {};
	u32 myLinkLength = 0;
	QC_StaticString<256> myPicturePath;
	QC_StaticString<256> myLinkAddress;
	QC_StaticString<256> myPictureAddress;
	QC_StaticString<256> myFolder;
	QC_StaticString<256> myFilePath;
	FILE* myFile = nullptr;

	static TVNVORN_ButtonDownloader* ourInstance;
};
