package com.zq.game.utils;

/** The game's native functions that the Java side calls. */
public final class JavaCallJni {
    private JavaCallJni() {}

    /** A purchase was paid: the game credits coin packs and grants gifts. Any thread. */
    public static native void getResultAfterPay(String order, int coins, int item, int price);

    public static native void handleOnWindowFocusChanged(boolean hasFocus);

    public static native String getGameChannel();

    public static native void LoginOwnServer(String a, String b, String c, String d);

    public static native void CancelUpdateVersion();
}
