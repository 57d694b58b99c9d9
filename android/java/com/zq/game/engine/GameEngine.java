package com.zq.game.engine;

/** The engine's glue: loads the game's native library and drives it from Java. */
public final class GameEngine {
    private GameEngine() {}

    /** Loads the library from a file (its start-up hook runs now). */
    public static void load(String libraryPath) { System.load(libraryPath); }

    /** Starts the game without a screen, on a simulated clock. */
    public static native boolean nativeStartHeadless(String resources, String writable, int width, int height);

    /** Runs up to n frames on the calling thread, which becomes the game's thread; returns how many ran. */
    public static native int nativeRunFrames(int n);

    /** Presses the title scene's start button. */
    public static native void nativePressStart();

    /** Sends the purchase of a catalogue product type, as the game's sellers do. */
    public static native boolean nativeBuy(int type);

    /** "scene=... coins=... energy=... collect=... super=0|1". */
    public static native String nativeState();

    public static native boolean nativeSaveScreenshot(String path);

    /**
     * Puts the resource package (a file among the application's own files) in front of the loose
     * assets; call it at start-up, before the game starts. False when there is none or it is damaged.
     */
    public static native boolean nativeUsePackage(String path);

    /** Presses the title scene's music switch. */
    public static native void nativePressMusicSwitch();

    public static native boolean nativeMusicPlaying();

    /** Leaves the game as the title scene's exit dialog does: saves, ends the loop, finishes the activity. */
    public static native void nativeExitGame();
}
