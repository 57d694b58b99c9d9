package com.zq.game.utils;

/**
 * What the game's native side calls when the player leaves the game: its main loop has ended and
 * the record is saved, so the activity may close. The activity installs how it finishes itself.
 */
public final class GameExit {
    private GameExit() {}

    private static Runnable finisher = () -> {};
    private static int finishCalls = 0;

    /** The activity's own finish, run on the game's thread when the player leaves. */
    public static synchronized void install(Runnable finish) {
        finisher = finish != null ? finish : () -> {};
    }

    public static synchronized int finishCalls() { return finishCalls; }

    public static void finishGame() {
        Runnable finish;
        synchronized (GameExit.class) {
            finishCalls++;
            finish = finisher;
        }
        finish.run();
    }
}
