// TVNVORN_ChatCreateRoomScreenHandler: the dialog that names a new chat room
// (GUI "VornholdChatCreate_WIP"), with an optional password typed twice.
// Create is offered for a name of 4 or more characters (and, with the
// password switch on, a verification equal to the password). The room's
// name loses its backslashes (the lists' column separator) and each "#"
// becomes "¤" (code 164); the join through the room list makes the room at
// the service. Main thread only.
#pragma once

#include "QC_Types.h"
#include "QG_Handler.h"

#include <string>

class QG_Button;
class QG_CheckBox;
class QG_TextInput;
class QG_TextLabel;
class TVNVORN_ChatListingScreenHandler;

class TVNVORN_ChatCreateRoomScreenHandler : public QG_Handler
{
public:
	static constexpr s32 MAX_NAME_LENGTH = 32;
	static constexpr s32 MAX_PASSWORD_LENGTH = 15;
	static constexpr size_t MIN_NAME_LENGTH = 4;

	TVNVORN_ChatCreateRoomScreenHandler(QG_Manager* aManager, TVNVORN_ChatListingScreenHandler& aRoomList);

	bool Init();
	bool Activate() override;
	bool Deactivate() override { return true; }
	bool HandleEvent(QG_Event& anEvent) override;
	bool Update() override;

	// The room's name as it is created from the typed aName.
	static std::u16string MakeRoomName(const char16_t* aName);
	bool IsCreateEnabled() const;

private:
	void PrivSetPasswordEnabled(bool anEnabledFlag);
	void PrivCreate();

	TVNVORN_ChatListingScreenHandler& myRoomList;
	QG_TextInput* myNameInput = nullptr;
	QG_TextInput* myPasswordInput = nullptr;
	QG_TextInput* myVerifyInput = nullptr;
	QG_CheckBox* myPasswordSwitch = nullptr;
	QG_Button* myCancelButton = nullptr;
	QG_Button* myCreateButton = nullptr;
	QG_TextLabel* myPasswordLabel = nullptr;
	QG_TextLabel* myVerifyLabel = nullptr;
	bool myWidgetsFoundFlag = false;
};
