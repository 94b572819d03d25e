package com.mechacity.game;

import android.content.Intent;
import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// A stand-in for the game's Android activity (android/app/src/main/java/.../
// MechaActivity.java): the same class name, static field and method signatures
// that the native host calls, and the same registered native method, with a
// publisher that records what it was asked and answers the way the real one
// does: from its own threads, a little later.
public class MechaActivity {
    public static MechaActivity currentActivity;

    public static native void nativeSendMessage(String object, String method, String text);

    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static final List<Thread> senders = new ArrayList<>();
    private static String throwIn = "";
    private static boolean rewardVideos = true;

    // ---- what the test drives through JNI
    public static synchronized String takeCalls() {
        String out = String.join("\n", calls);
        calls.clear();
        return out;
    }

    public static synchronized void answer(String method, String text) { answers.put(method, text); }

    public static synchronized void throwIn(String method) { throwIn = method; }

    public static synchronized void rewardVideos(boolean on) { rewardVideos = on; }

    // Starts `threads` Java threads that each send `each` messages to
    // object.method, the texts "t<thread>:<index>", and returns at once.
    public static void sendFromThreads(String object, String method, int threads, int each) {
        for (int t = 0; t < threads; ++t) {
            final int thread = t;
            send(() -> {
                for (int i = 0; i < each; ++i) nativeSendMessage(object, method, "t" + thread + ":" + i);
            });
        }
    }

    // Waits for every sending thread started so far.
    public static void joinSenders() throws InterruptedException {
        List<Thread> all;
        synchronized (MechaActivity.class) {
            all = new ArrayList<>(senders);
            senders.clear();
        }
        for (Thread t : all) t.join();
    }

    private static void send(Runnable r) {
        Thread t = new Thread(r, "publisher-callback");
        synchronized (MechaActivity.class) {
            senders.add(t);
        }
        t.start();
    }

    private static synchronized void record(String call) {
        calls.add(call);
        if (call.startsWith(throwIn + "(") && !throwIn.isEmpty())
            throw new IllegalStateException("the publisher refused " + throwIn);
    }

    // ---- the advert bridge's calls
    public void ShowAD_YS() { record("ShowAD_YS()"); }

    public void ShowAD_JL() {
        record("ShowAD_JL()");
        boolean reward;
        synchronized (MechaActivity.class) {
            reward = rewardVideos;
        }
        if (reward) send(() -> nativeSendMessage("ADSS", "RVCallBack", ""));
    }

    public void ShowAD_Panel() { record("ShowAD_Panel()"); }
    public void ShowAD_Test() { record("ShowAD_Test()"); }
    public void CleanPackageData() { record("CleanPackageData()"); }
    public void StartGame() { record("StartGame()"); }
    public void GameExit() { record("GameExit()"); }

    // ---- the compliance widgets' queries and clicks
    public void SetGameName(String object, String callback, String value) { query("SetGameName", object, callback, value); }
    public void SetEmail(String object, String callback, String value) { query("SetEmail", object, callback, value); }
    public void SetPolicy(String object, String callback, String value) { query("SetPolicy", object, callback, value); }
    public void SetMoreGame(String object, String callback, String value) { query("SetMoreGame", object, callback, value); }
    public void SetZhuXiao(String object, String callback, String value) { query("SetZhuXiao", object, callback, value); }
    public void Policy() { record("Policy()"); }
    public void MoreGame() { record("MoreGame()"); }

    private void query(String method, String object, String callback, String value) {
        record(method + "(" + object + "," + callback + "," + value + ")");
        String a;
        synchronized (MechaActivity.class) {
            a = answers.get(method);
        }
        if (a != null) send(() -> nativeSendMessage(object, callback, a));
    }

    // ---- the platform's calls
    public void keepScreenOn() { record("keepScreenOn()"); }

    public void startActivity(Intent intent) { record("startActivity(" + intent + ")"); }
}
