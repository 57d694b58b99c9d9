package com.zq.game;

import java.util.ArrayList;
import java.util.List;

/**
 * The advertising calls the game makes. No advertising network is linked: the requests are kept
 * (for the tests) and logged.
 */
public final class AdManager {
    private AdManager() {}

    private static final List<String> requests = new ArrayList<>();

    public static synchronized List<String> requests() {
        return new ArrayList<>(requests);
    }

    private static synchronized void note(String what) {
        requests.add(what);
        System.out.println("ads: " + what);
    }

    public static void CacheAd() { note("CacheAd"); }

    public static void ShowBannerView() { note("ShowBannerView"); }

    public static void HideBannerView() { note("HideBannerView"); }

    public static void PlayAd(String name) { note("PlayAd(" + name + ")"); }
}
