import { useState } from 'react';
import type { User } from '../records';
import type { ProfileFields } from './profileActions';

function fieldsOf(user: User): ProfileFields {
  return {
    displayName: user.displayName,
    pronouns: user.pronouns ?? '',
    aboutMe: user.aboutMe ?? '',
  };
}

function sameFields(a: ProfileFields, b: ProfileFields): boolean {
  return a.displayName === b.displayName && a.pronouns === b.pronouns && a.aboutMe === b.aboutMe;
}

export interface ProfileForm {
  fields: ProfileFields;
  change: (name: keyof ProfileFields, value: string) => void;
}

/** The editable copy of the own profile; it follows the user whenever those fields change. */
export function useProfileForm(user: User): ProfileForm {
  const current = fieldsOf(user);
  const [followed, setFollowed] = useState(current);
  const [fields, setFields] = useState(current);

  // Adjusted while rendering rather than in an effect, so the old values are never drawn.
  if (!sameFields(followed, current)) {
    setFollowed(current);
    setFields(current);
  }

  const change = (name: keyof ProfileFields, value: string) => {
    setFields((previous) => ({ ...previous, [name]: value }));
  };
  return { fields, change };
}
