package com.mechacity.game;

import android.os.Bundle;
import android.util.Log;
import android.view.WindowManager;

import org.libsdl.app.SDLActivity;

// The game's activity: SDL's, plus the Java side of the native host
// (src/platform/native/JniHost.h). The game calls the public methods below by
// name from its main thread and reads `currentActivity` at every call; the
// publisher's library answers through sendToGame(), from any thread.
//
// The publisher calls are stubs until the publisher's library is linked into
// the app: each logs what it was asked and answers nothing, which the game
// treats exactly like a refused advert (no reward, widgets keep their scene
// text). Where the library goes, each stub says what it forwards and what the
// game expects back.
public class MechaActivity extends SDLActivity {
    private static final String TAG = "MechaCity";

    // Read by the native host at every call; null while no activity is alive.
    public static MechaActivity currentActivity;

    // Registered by the native host when the game starts: queues the callback
    // message (object name, method, text) for the game's next frame.
    public static native void nativeSendMessage(String object, String method, String text);

    // The publisher's answers go through here. Before the game has started
    // there is no one to hear them, and they are dropped.
    public static void sendToGame(String object, String method, String text) {
        try {
            nativeSendMessage(object, method, text == null ? "" : text);
        } catch (UnsatisfiedLinkError notYet) {
            Log.w(TAG, "dropped " + object + "." + method + ": the game has not started");
        }
    }

    @Override
    protected String[] getLibraries() {
        return new String[] {"SDL2", "main"};
    }

    @Override
    protected void onCreate(Bundle savedInstanceState) {
        super.onCreate(savedInstanceState);
        currentActivity = this;
    }

    @Override
    protected void onDestroy() {
        if (currentActivity == this) currentActivity = null;
        super.onDestroy();
    }

    private void stub(String call) {
        Log.i(TAG, "publisher (not linked): " + call);
    }

    // ---- adverts. When the SDK reports it may show adverts:
    //      sendToGame("ADSS", "CanShowSp", "");
    public void ShowAD_YS() { stub("ShowAD_YS: a native advert"); }

    // A rewarded video. Only when the player has earned the reward:
    //      sendToGame("ADSS", "RVCallBack", "");
    public void ShowAD_JL() { stub("ShowAD_JL: a rewarded video"); }

    public void ShowAD_Panel() { stub("ShowAD_Panel: a panel advert"); }

    public void ShowAD_Test() { stub("ShowAD_Test: the test advert"); }

    // ---- compliance actions
    public void CleanPackageData() { stub("CleanPackageData: account cancellation"); }

    public void StartGame() { stub("StartGame: the game-start notice"); }

    public void GameExit() { stub("GameExit: the exit dialog"); }

    public void Policy() { stub("Policy: the privacy policy"); }

    public void MoreGame() { stub("MoreGame: the publisher's other games"); }

    // ---- widget queries: answer with sendToGame(object, callback, text),
    //      "-1" to hide the widget, else its text (the game's name, the
    //      mailbox's account name, any other value for the link widgets).
    public void SetGameName(String object, String callback, String value) { stub("SetGameName for " + object); }

    public void SetEmail(String object, String callback, String value) { stub("SetEmail for " + object); }

    public void SetPolicy(String object, String callback, String value) { stub("SetPolicy for " + object); }

    public void SetMoreGame(String object, String callback, String value) { stub("SetMoreGame for " + object); }

    public void SetZhuXiao(String object, String callback, String value) { stub("SetZhuXiao for " + object); }

    // ---- the platform's own calls (share goes through startActivity, an Activity's own)
    public void keepScreenOn() {
        runOnUiThread(() -> getWindow().addFlags(WindowManager.LayoutParams.FLAG_KEEP_SCREEN_ON));
    }
}
