# A game mode for matchsim's scripted harbor match that calls the module
# functions of tvn.game: team 1's maximum AP, an objective for the player of
# slot 0, a message box for team 2 and the end of the match. What a function
# answers or raises goes to the player of slot 0 as a chat line.
import tvn.common.math
import tvn.game
from tvn.game import Players


class GameMode(tvn.game.GameModeBase):
    def Init(self):
        self.myUpdates = 0
        return True

    def Say(self, aText):
        Players[1].ChatMessage(aText)

    def Try(self, aName, aCall):
        try:
            self.Say("%s = %s" % (aName, aCall()))
        except Exception as error:
            self.Say("%s raised %s: %s" % (aName, type(error).__name__, error))

    def StartGameTime(self):
        return True

    def GetCurrentWinner(self):
        return 2

    def WasFlawlessVictory(self):
        return False

    def InitDeploymentZones(self):
        return True

    def OnPlayerJoinsTeam(self, aSlot, aTeam):
        return True

    def OnPlayerChangedTeam(self, aSlot, aTeam):
        return True

    def OnSetCommandPointOwner(self, aPoint, aTeam):
        return True

    def Update(self):
        self.myUpdates += 1
        if self.myUpdates == 1:
            self.Try("SetMaxAP(4600, 1)", lambda: tvn.game.SetMaxAP(4600, 1))
            self.Try("SetMaxAP(0, 1)", lambda: tvn.game.SetMaxAP(0, 1))
            self.Try("SetObjective", lambda: tvn.game.SetObjective(1, "holdThePier", 2, 0, -1, tvn.common.math.Vector3(415.0, 6.0, 1201.0), "primary", "new"))
            self.Try("SetObjective state", lambda: tvn.game.SetObjective(1, "holdThePier", 2, 0, -1, tvn.common.math.Vector3(), "primary", "won"))
            self.Try("ShowMessageBox", lambda: tvn.game.ShowMessageBox("nato", "pierUnderFire", 4, -1, tvn.common.math.Vector3(), 1))
        elif self.myUpdates == 2:
            self.Try("EndGame", lambda: tvn.game.EndGame())
        return 1
