package android.net;

// The part of Android's Uri that the game's link call uses: parse() and the
// address back as text.
public class Uri {
    private final String text;

    private Uri(String text) { this.text = text; }

    public static Uri parse(String text) { return new Uri(text); }

    @Override
    public String toString() { return text; }
}
