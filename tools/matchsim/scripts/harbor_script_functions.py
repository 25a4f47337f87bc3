# A game mode for matchsim's scripted harbor match that calls the module
# functions of tvn.game: team 1's maximum AP, an objective for the player of
# slot 0, a message box for team 2 and the end of the match. It reports as
# harbor_script_mode.py does, by chat to the player of slot 0, and names
# team 2 as the leader.
import tvn.common.math
import tvn.game

import harbor_script_mode


class GameMode(harbor_script_mode.GameMode):
    def GetCurrentWinner(self):
        return 2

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
